#pragma once
// Steps of the program's start used by main() and checked by the tests.

#include <QString>

class QWidget;
class TdmDados;
class TfmSplash;
namespace drav {
class SingleInstance;
}

// The name under which only one copy runs per user session.
QString nomeInstanciaUnica();

// True when no other copy runs. Otherwise the running copy has been asked to
// come to the front and the user is told that this one will not start.
bool primeiraInstancia(drav::SingleInstance &instancia);

// Brings a window to the front, restoring it when minimised.
void trazParaFrente(QWidget *janela);

// Right after the connection: the database gets what this version of the
// program needs of it, with a line on the splash while a table changes.
// What could not be added is told in one warning and the start goes on.
void atualizaBancoNoInicio(TdmDados &dados, TfmSplash &splash);

// How long the splash stays after the main window was created.
constexpr int EsperaSplashMs = 3000;

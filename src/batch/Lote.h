#pragma once
// dravtolvera-lote: the steps the office runs every evening (store a
// collected file, export the payroll, print reports), from a command line or
// a scheduler, on the same code the screens call.

#include <QString>
#include <QStringList>

class QTextStream;

namespace drav::lote {

// Exit status of a run.
enum Saida : int {
    Feito = 0,
    Recusado = 1,   // usage error, bad file, refused export: nothing stored or written
    FalhaBanco = 2, // database or connection failure: nothing half-stored
};

struct Ambiente {
    QString pastaPrograma; // ends with a separator
    // Time-attendance database names; tests point them at databases of their own.
    QString bancoPonto = QStringLiteral("dravoltaport");
    QString bancoImportacao;   // empty: the import's own ("dravolta")
    QString bancoFuncionarios; // empty: "emp" + the company code
    QString bibliotecaDriver;  // the collector's driver; empty: beside the executable
};

// Runs one command line (without the program name). Messages go to
// `mensagens`, the one-line summary to `resumo`.
int executa(const QStringList &argumentos, const Ambiente &ambiente, QTextStream &resumo,
            QTextStream &mensagens);

} // namespace drav::lote

#pragma once
// Workers of the current company. They are not typed in: "&Integrar" brings
// them from the time-attendance database; here the user only sets a worker's
// team and whether the worker was dismissed.

#include "forms/CaixaConsulta.h"
#include "forms/TFPai.h"
#include "platform/db/Connection.h"

#include <functional>

class QProgressBar;

namespace drav::ui {
class DbComboBox;
}

class TFColaborador : public TFPai {
    Q_OBJECT
public:
    explicit TFColaborador(QWidget *parent = nullptr);
    // The first toolbar button is "&Integrar": no worker is typed in.
    void ActIncluirExecute() override;
    void ActLocalizarExecute() override;
    void ActImportarExecute();

    drav::ui::DbEdit *EdtMatricula, *EdtNome, *EdtButton;
    CaixaConsulta *Turma;
    drav::ui::DbComboBox *CbxDemitido;
    QProgressBar *ProgressBar1;
    drav::db::Connection ConexaoDravolta;
    // Where the time-attendance database `banco` ("emp" + code) is: the
    // [DRAVOLTA] settings unless replaced.
    std::function<drav::db::ConnectParams(const QString &banco)> ParametrosDravolta;

private:
    void integra(const QString &codigoEmpresa);
    void encerraIntegracao();
};

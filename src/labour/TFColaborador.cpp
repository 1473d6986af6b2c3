/*
 * Runs the workers screen of the current company, where workers are only added by importing them
 * from the time-attendance database. ActImportarExecute asks for confirmation and a company code.
 * integra then derives the database name, connects ConexaoDravolta through ParametrosDravolta,
 * reads and plans the employees, and stores them on the main connection while a progress bar
 * advances. It finally reopens the worker list. encerraIntegracao hides the bar and drops the
 * outside connection, on success and on both error paths.
 */
#include "labour/TFColaborador.h"

#include "data/TdmDados.h"
#include "forms/Reabre.h"
#include "labour/IntegraColaboradores.h"
#include "platform/dataset/Transaction.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/DbChoices.h"
#include "platform/widgets/DbEdit.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dlg = drav::dlg;
namespace labour = drav::labour;

namespace {

DescricaoPesquisa pesquisaTurmas() {
    return pesquisa2("Pesquisa de Turmas",
                     {{"Turma", "nome", "tbturma", "N"}, {"idturma", "idturma", "tbturma", "N"}});
}

DescricaoPesquisa pesquisaColaboradores() {
    DescricaoPesquisa p =
        pesquisa2("Pesquisa de Colaboradores", {{"Nome da Colaborador", "nome", "tbcolaborador", "N"},
                                                {"Matricula", "idcolaborador", "tbcolaborador", "N"},
                                                {"Button", "memoria", "tbcolaborador", "N"},
                                                {"Demitido", "demitido", "tbcolaborador", "N"},
                                                {"", "idturma", "tbcolaborador", "N"}});
    // Dismissed workers are listed too, since this screen sets the dismissed flag and must be able
    // to reach them again.
    p.criterios.MostraDemitidos = true;
    return p;
}

// Reads the settings from dmDados each time it is called. A port that is not a number becomes 0
// through toInt.
drav::db::ConnectParams parametrosDoIni(const QString &banco) {
    drav::db::ConnectParams p;
    p.host = dmDados->ServidorDravolta;
    p.user = dmDados->UsuarioDravolta;
    p.password = dmDados->SenhaDravolta;
    p.port = dmDados->PortaDravolta.trimmed().toInt();
    p.database = banco;
    return p;
}

} // namespace

// ParametrosDravolta starts as parametrosDoIni, and integra reaches the outside database only
// through it.
TFColaborador::TFColaborador(QWidget *parent) : TFPai(parent), ParametrosDravolta(parametrosDoIni) {
    setObjectName("FColaborador");
    titulo("Colaboradores");
    fonte(dmDados->TbColaborador);
    ActIncluir->setText("&Integrar");
    // The registration number, name and iButton are written by the import, so they stay disabled.
    // Only the team and the dismissed flag are edited here.
    EdtMatricula = campo("idcolaborador", "Matricula").desabilitado().direita();
    EdtMatricula->setMaxTextLength(6);
    EdtNome = campo("nome", {}, 3).desabilitado();
    Turma = campos().consulta("Turma", pesquisaTurmas(), {{"idturma"}}, "nome", 3);
    Turma->nomeNoCampo("turma");
    EdtButton = campo("memoria", "Button").desabilitado();
    CbxDemitido = new drav::ui::DbComboBox(Painel);
    CbxDemitido->setObjectName("CbxDemitido");
    CbxDemitido->setDataSource(DtsPadrao);
    CbxDemitido->setDataField("demitido");
    // The dismissed flag is stored as "S" or "N".
    CbxDemitido->setChoices({"S", "N"}, {});
    campos().aoLado().poe(CbxDemitido, "Demitido");
    campos().fecha();
    // Choosing a team moves the focus straight to the dismissed flag.
    connect(Turma, &CaixaConsulta::escolhido, CbxDemitido, [this] { CbxDemitido->setFocus(); });
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // The bar stays hidden except while an import is storing rows.
    ProgressBar1->hide();
    layout()->addWidget(ProgressBar1);
}

void TFColaborador::ActIncluirExecute() {
    ActImportarExecute();
}

void TFColaborador::ActLocalizarExecute() {
    if (const auto linha = pesquisaColaboradores().escolhe(this))
        reabreNaEmpresa(dmDados->TbColaborador, {{"Pidcolaborador", linha->value("idcolaborador")}});
}

void TFColaborador::ActImportarExecute() {
    if (!dlg::pergunta("Deseja Integrar Colaboradores do Dravolta ?"))
        return;
    // A cancelled prompt gives nullopt, which value_or turns into "001", so cancelling still
    // imports that company.
    const QString codigo = dlg::service()
                               .inputText("Digite o Código da Empresa no Dravolta", "Código => ", "001")
                               .value_or("001");
    try {
        integra(codigo);
    } catch (const drav::ds::SerialWaitError &e) {
        encerraIntegracao(); // another office's storing of the company went on too long
        dlg::aviso(e.message(), dlg::Icon::Warning);
    } catch (const std::exception &) {
        // The import wrote nothing that stays: its transaction was rolled back.
        encerraIntegracao();
        dlg::aviso("Erro na Integração dos Colaboradores, Verifique !!!", dlg::Icon::Critical);
    }
}

void TFColaborador::integra(const QString &codigoEmpresa) {
    // Example: " 001 " is trimmed to "001" and becomes "emp001". A code with anything but digits
    // gives nullopt and stops here, before any connection.
    const std::optional<QString> banco = labour::bancoDoPonto(codigoEmpresa.trimmed());
    if (!banco)
        throw labour::ErroIntegracao("not a company code of the time-attendance product");
    // Drops any connection left from an earlier import before opening the one for this company.
    ConexaoDravolta.disconnect();
    ConexaoDravolta.connect(ParametrosDravolta(*banco));
    // Everything is read and planned before anything is written. A bad registration number throws
    // here, before the storing transaction opens.
    const std::vector<labour::ColaboradorIntegrado> plano =
        labour::planoIntegracao(labour::leFuncionarios(ConexaoDravolta));
    ProgressBar1->setRange(0, int(plano.size()));
    ProgressBar1->show();
    ProgressBar1->setValue(1);
    // processEvents lets the bar repaint inside the storing loop, which would otherwise keep the
    // event loop blocked until the end.
    labour::gravaColaboradores(dmDados->ConexaoBD, dmDados->EmpresaAtual, plano, [this](int feitos, int) {
        ProgressBar1->setValue(feitos);
        QApplication::processEvents();
    });
    // The outside connection is closed before the list is reopened.
    encerraIntegracao();
    // The worker shown may have a new name or iButton.
    const QVariant mostrado = dmDados->TbColaborador.isEmpty()
                                  ? QVariant(plano.empty() ? 0 : plano.front().matricula)
                                  : dmDados->TbColaborador.fieldByName("idcolaborador").value();
    reabreNaEmpresa(dmDados->TbColaborador, {{"Pidcolaborador", mostrado}});
}

// Called after success and in both catch blocks, so the bar and the connection are dropped however
// the import ends.
void TFColaborador::encerraIntegracao() {
    ProgressBar1->hide();
    ConexaoDravolta.disconnect();
}

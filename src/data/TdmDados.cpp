/*
 * Builds the program's single data module and runs its connect procedure. The constructor creates
 * each dataset on ConexaoBD under its own member name, publishes itself through dmDados, and then
 * configures the datasets. conecta reads BdMysql.ini and tries ConexaoBD with those settings; on a
 * DbError it falls back to the dialog. If the dialog's answer still fails, control goes to
 * CriaBanco, which builds the database on ConexaoDump (schema, timeouts, city scripts) and then
 * connects ConexaoBD. adotaConexao sets paramsBD_ and the settings fields together, so
 * ConexaoEmVigor and the written settings agree.
 */
#include "data/TdmDados.h"

#include "data/CifraSenha.h"
#include "data/sql/SqlScripts.h"
#include "platform/dialogs/Dialogs.h"

#include <QDir>
#include <QFileInfo>

// Set by the constructor. The destructor clears it only while it still points at that instance, so
// a module created later is not nulled by an earlier one's destruction.
TdmDados *dmDados = nullptr;

namespace dlg = drav::dlg;
using drav::db::DbError;
using drav::db::identificador;

namespace {

void mostraErro(const QString &texto) {
    dlg::message(QStringLiteral("DravTolvera"), texto, dlg::Icon::Critical, dlg::Ok);
}

} // namespace

// Expands to a member initializer that passes the connection and the member's own name as text:
// DATASET(TbUsuario) gives TbUsuario(ConexaoBD, "TbUsuario"). ConexaoBD is declared before the
// datasets, so it is already built when they take it.
#define DATASET(nome) nome(ConexaoBD, QStringLiteral(#nome))

TdmDados::TdmDados(QString pastaPrograma)
    : PastaPrograma(std::move(pastaPrograma)),
      DATASET(TbUsuario),
      DATASET(TbEmpresa),
      DATASET(TbGleba),
      DATASET(TbTurma),
      DATASET(TbColaborador),
      DATASET(TbGrupo),
      DATASET(TbOperacao),
      DATASET(TbTurmaOrdem),
      DATASET(TbProducao),
      DATASET(TbEventos),
      DATASET(TbLancamento),
      DATASET(qySQL),
      DATASET(TbFrentista),
      DATASET(TbCombustivel),
      DATASET(TbGrupoVeiculo),
      DATASET(TbMarca),
      DATASET(TbVeiculo),
      DATASET(TbAbastece),
      DATASET(TbOperador),
      DATASET(TbFornecedor),
      DATASET(TbFoneFornecedor),
      DATASET(TbPagar),
      DATASET(TbCliente),
      DATASET(TbFoneCliente),
      DATASET(TbUnidade),
      DATASET(TbItemEstoque),
      DATASET(TbReceber),
      DATASET(TbPais),
      DATASET(TbEstado),
      DATASET(TbCidade),
      DATASET(TbBanco),
      DATASET(TbConta),
      DATASET(TbGrEstoque),
      DATASET(TbSbgEstoque),
      DATASET(TbMovimento),
      DATASET(TbServico),
      DATASET(TbManutencao),
      DATASET(TbManutProducao),
      DATASET(qyMaxidOrdem),
      DATASET(TbSafra),
      DATASET(TbVerSafra),
      DATASET(QyProdSafra),
      DATASET(TbVariedade),
      DATASET(TbOrdem),
      DATASET(TbVerParametro),
      DATASET(TbAtestado) {
    dmDados = this;
    configuraDatasets();
}

#undef DATASET

// Must be kept in step with the member declaration; a dataset left out here is skipped by every
// caller that goes through this list.
std::vector<TdmDados::Dataset *> TdmDados::datasets() {
    return {&TbUsuario, &TbEmpresa, &TbGleba, &TbTurma, &TbColaborador, &TbGrupo, &TbOperacao, &TbTurmaOrdem, &TbProducao, &TbEventos, &TbLancamento, &qySQL, &TbFrentista, &TbCombustivel, &TbGrupoVeiculo, &TbMarca, &TbVeiculo, &TbAbastece, &TbOperador, &TbFornecedor, &TbFoneFornecedor, &TbPagar, &TbCliente, &TbFoneCliente, &TbUnidade, &TbItemEstoque, &TbReceber, &TbPais, &TbEstado, &TbCidade, &TbBanco, &TbConta, &TbGrEstoque, &TbSbgEstoque, &TbMovimento, &TbServico, &TbManutencao, &TbManutProducao, &qyMaxidOrdem, &TbSafra, &TbVerSafra, &QyProdSafra, &TbVariedade, &TbOrdem, &TbVerParametro, &TbAtestado};
}

// Closing first lets the new company parameter take effect on reopen. If the company's highest
// order is 41, the result is 42. Nothing is inserted, so two calls before the order is saved
// return the same number.
qint64 TdmDados::proximaOrdem() {
    qyMaxidOrdem.close();
    qyMaxidOrdem.setParam(QStringLiteral("pidempresa"), EmpresaAtual);
    qyMaxidOrdem.open();
    return qyMaxidOrdem.fieldByName(QStringLiteral("maxidordem")).asInteger() + 1;
}

// Same close, set, open pattern with company, harvest, unit and date. An empty result returns 0
// instead of reading a field of no row.
qint64 TdmDados::LitrosPorUnidade(const QString &unidade, const QDate &data) {
    TbVerParametro.close();
    TbVerParametro.setParam(QStringLiteral("Pidempresa"), EmpresaAtual);
    TbVerParametro.setParam(QStringLiteral("Pidsafra"), SafraAtual);
    TbVerParametro.setParam(QStringLiteral("Pidunidade"), unidade);
    TbVerParametro.setParam(QStringLiteral("Pdataproducao"), data);
    TbVerParametro.open();
    return TbVerParametro.isEmpty() ? 0 : TbVerParametro.fieldByName(QStringLiteral("qtdlitro")).asInteger();
}

// The file name joins the folder, the user name and the day as yyyyMMdd, with no separator between
// them. The folder is made only when that file is absent; mkpath also succeeds when the folder
// already exists.
void TdmDados::PreparaMonitor() {
    const QString pasta = PastaPrograma + QStringLiteral("Monitora/");
    const QString nome = pasta + UsuarioAtual + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    if (!QFileInfo::exists(nome))
        QDir().mkpath(pasta);
    Monitor.setFileName(nome);
    Monitor.attach(ConexaoBD);
}

TdmDados::~TdmDados() {
    if (dmDados == this)
        dmDados = nullptr;
}

// Replaces any settings file read before. The ConfiguracaoBanco base is overwritten from the file,
// and the deciphered password is put in force; adotaConexao ciphers it back into SenhaBanco.
void TdmDados::leConfiguracao(const QString &arquivo) {
    ArquivoConfig = std::make_unique<drav::IniFile>(arquivo);
    static_cast<ConfiguracaoBanco &>(*this) = ConfiguracaoBanco::ler(*ArquivoConfig);
    adotaConexao({.host = ServidorBanco, .port = PortaBanco, .user = UsuarioBanco,
                  .password = DecifraSenha(SenhaBanco), .database = NomeBanco});
}

// Builds dialog-shaped data from the settings in force, with the port as text, so that the private
// CriaBanco can ask, create and write the settings exactly as after a failed dialog connection.
TdmDados::Conexao TdmDados::criaBanco(InterfaceConexao &ui) {
    const DadosConexao dados{.host = ServidorBanco, .database = NomeBanco, .user = UsuarioBanco,
                             .password = DecifraSenha(SenhaBanco), .porta = QString::number(PortaBanco)};
    return CriaBanco(ui, dados, PortaBanco);
}

// Only a DbError from this first attempt leads to the dialog; any other exception passes to the
// caller.
TdmDados::Conexao TdmDados::conecta(InterfaceConexao &ui) {
    leConfiguracao(PastaPrograma + QStringLiteral("BdMysql.ini"));
    try {
        ConexaoBD.connect(paramsBD_);
        return Conexao::Conectado;
    } catch (const DbError &) {
        dlg::message(QStringLiteral("Aviso"),
                     QStringLiteral("Problemas de conexão ao servidor!\rÉ preciso informar o local do banco de dados."),
                     dlg::Icon::Information, dlg::Ok);
    }
    return conectaPeloDialogo(ui);
}

// paramsBD_ holds the plain password, while SenhaBanco holds the ciphered one. Port 3306 becomes 0
// only in paramsBD_; PortaBanco keeps the port as given.
void TdmDados::adotaConexao(const drav::db::ConnectParams &params) {
    paramsBD_ = params;
    if (paramsBD_.port == 3306)
        paramsBD_.port = 0;
    ServidorBanco = params.host;
    UsuarioBanco = params.user;
    NomeBanco = params.database;
    SenhaBanco = CifraSenha(params.password);
    PortaBanco = params.port;
}

TdmDados::Conexao TdmDados::conectaPeloDialogo(InterfaceConexao &ui) {
    const std::optional<DadosConexao> dados = ui.pedeConexao();
    if (!dados)
        return Conexao::Encerrar;

    bool numero = true;
    // Exactly "3306" is taken without parsing. Otherwise the trimmed text is parsed: " 3307 "
    // gives 3307, while "abc" or an empty text fails and returns SemConexao.
    const int porta = dados->porta == u"3306" ? 3306 : dados->porta.trimmed().toInt(&numero);
    if (!numero) {
        mostraErro(QStringLiteral("'%1' não é um valor inteiro válido").arg(dados->porta));
        return Conexao::SemConexao;
    }
    adotaConexao({.host = dados->host, .port = porta, .user = dados->user, .password = dados->password,
                  .database = dados->database});
    try {
        ConexaoBD.connect(paramsBD_);
    } catch (const DbError &) {
        return CriaBanco(ui, *dados, porta);
    }
    // Reached only after a successful connect, so an answer that failed to connect is not written
    // here.
    gravaBdados(*ArquivoConfig, *dados, porta);
    return Conexao::Conectado;
}

// Answering no ends the program. ConexaoDump first connects without a database name because the
// database does not exist yet; after CREATE DATABASE it reconnects to the new database and runs
// the scripts.
TdmDados::Conexao TdmDados::CriaBanco(InterfaceConexao &ui, const DadosConexao &dados, int porta) {
    if (!dlg::pergunta(QStringLiteral("Banco de dados não encontrado, Deseja criar novo banco?")))
        return Conexao::Encerrar;

    drav::db::ConnectParams semBanco = paramsBD_;
    semBanco.database.clear();
    // Records whether this call created the database, so that a failure drops only a database it
    // made and never one that already existed.
    bool criado = false;
    try {
        ConexaoDump.connect(semBanco);
        // The name is an identifier, never part of the statement's text.
        ConexaoDump.execute(QStringLiteral("CREATE DATABASE ") + identificador(paramsBD_.database));
        criado = true;
        ConexaoDump.disconnect();
        ConexaoDump.connect(paramsBD_);
        executaCriacao(ui);
    } catch (const DbError &e) {
        // A half-built database would be taken for a good one at the next
        // start: drop what this run created.
        if (criado) {
            try {
                // The failure may have come from the reconnection or a script, so the connection
                // is reopened without a database name before the drop.
                if (!ConexaoDump.isConnected())
                    ConexaoDump.connect(semBanco);
                ConexaoDump.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificador(paramsBD_.database));
            } catch (const DbError &) {
            }
        }
        // Runs on every failure path, whether or not the drop ran.
        ConexaoDump.disconnect();
        ui.escondeProgresso();
        mostraErro(e.message());
        return Conexao::SemConexao;
    }
    ConexaoDump.disconnect();
    dlg::message(QStringLiteral("Aviso"), QStringLiteral("Banco de dados criado com Sucesso !!!"),
                 dlg::Icon::Information, dlg::Ok);
    // The settings are written once the database exists and before ConexaoBD connects. If that
    // last connection fails, the settings stay written and SemConexao is returned.
    gravaBdados(*ArquivoConfig, dados, porta);
    ui.escondeProgresso();
    try {
        ConexaoBD.connect(paramsBD_);
    } catch (const DbError &e) {
        mostraErro(e.message());
        return Conexao::SemConexao;
    }
    return Conexao::Criado;
}

// Progress runs 0 before the schema, 10 after it, then 10 + part × 10 after each city script, so
// part 9 reaches 100. Any DbError here propagates to CriaBanco's handler.
void TdmDados::executaCriacao(InterfaceConexao &ui) {
    ui.mostraProgresso(0);
    ConexaoDump.executeScript(drav::data::schemaScript());
    ui.mostraProgresso(10);
    executaTempoLimite();
    for (int parte = 1; parte <= drav::data::kCityScriptCount; ++parte) {
        // One transaction per script: hundreds of rows in one commit.
        ConexaoDump.begin();
        ConexaoDump.executeScript(drav::data::cityScript(parte));
        ConexaoDump.commit();
        ui.mostraProgresso(10 + parte * 10);
    }
}

void TdmDados::executaTempoLimite() {
    // The global setting needs a privilege many accounts lack; without it
    // the database is still complete, so only warn.
    try {
        ConexaoDump.execute(QStringLiteral("SET GLOBAL wait_timeout=84600"));
    } catch (const DbError &e) {
        dlg::message(QStringLiteral("Aviso"),
                     QStringLiteral("Não foi possível alterar o tempo limite global das conexões "
                                    "(wait_timeout):\r%1")
                         .arg(e.message()),
                     dlg::Icon::Warning, dlg::Ok);
    }
    // These session settings apply only to ConexaoDump, the connection that runs the city scripts
    // next. A failure here is not caught and ends the creation.
    ConexaoDump.executeScript(QStringLiteral("SET SESSION wait_timeout=84600;"
                                             "SET SESSION AUTO_INCREMENT_increment=1;"
                                             "SET SESSION AUTO_INCREMENT_offset=1;"
                                             "SET lc_time_names = 'pt_PT';"));
}

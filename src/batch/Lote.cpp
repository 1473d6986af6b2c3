/*
 * Runs the batch command line and turns every outcome into an exit code. executa installs a
 * console dialog service for the run, and roda splits the global options, finds the command in the
 * comandos table, splits the command's own words, checks them with confereOpcoes and calls the
 * command's function. Each command reads the settings into a TdmDados kept in Contexto, usually
 * through abreEmpresa, then writes its result to resumo and its problems to mensagens. Commands
 * return Feito, Recusado or FalhaBanco themselves, and executa maps the exceptions that escape:
 * refused input gives Recusado, database and dataset errors give FalhaBanco.
 */
#include "batch/Lote.h"

#include "collection/ColetaTerminal.h"
#include "collection/ImportaColeta.h"
#include "data/AtualizaBanco.h"
#include "data/TdmDados.h"
#include "labour/IntegraColaboradores.h"
#include "payroll/ConsultasFolha.h"
#include "platform/collector/CollectorDriver.h"
#include "platform/dataset/DatasetError.h"
#include "platform/dataset/Transaction.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Render.h"
#include "reports/CatalogoRelatorios.h"
#include "utilities/BackupBanco.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace drav::lote {

namespace {

// Messages keep the screens' "\r" line breaks; a terminal wants "\n".
QString paraTerminal(QString texto) {
    // Only carriage returns are replaced, so a "\r\n" pair becomes two line feeds.
    return texto.replace(u'\r', u'\n');
}

// Input the run refuses before anything is stored or written.
class Recusa : public std::runtime_error {
public:
    // Keeps the text both as what() for standard code and as the QString that executa prints.
    explicit Recusa(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString &mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The dialog seam on a terminal: every message goes to standard error; a
// question is answered Yes (the command line is the user's answer).
class DialogosConsole : public dlg::DialogService {
public:
    explicit DialogosConsole(QTextStream &mensagens) : mensagens_(mensagens) {}
    // A question offering Yes is answered Yes. Otherwise the answer is Ok when offered, else the
    // message's default button. For example, Yes|No gives Yes, and Ok|Cancel gives Ok.
    int message(const dlg::Message &m) override {
        mensagens_ << paraTerminal(m.text) << Qt::endl;
        if (m.buttons & dlg::Yes)
            return dlg::Yes;
        return (m.buttons & dlg::Ok) ? int(dlg::Ok) : m.defaultButton;
    }
    // A terminal supplies no input. Text input is declined, the file name is empty, a modal dialog
    // returns 0, and runModal never calls its function.
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override {
        return std::nullopt;
    }
    QString fileName(const dlg::FileRequest &) override { return {}; }
    int execModal(QDialog *) override { return 0; }
    void runModal(const QString &, const std::function<void()> &) override {}

private:
    QTextStream &mensagens_;
};

// Puts the console service in place for the run and restores the previous service on every way out
// of executa. Copying is deleted so the restore happens only once.
class InstalaDialogos {
public:
    explicit InstalaDialogos(QTextStream &mensagens)
        : anterior_(dlg::install(std::make_unique<DialogosConsole>(mensagens))) {}
    ~InstalaDialogos() { dlg::install(std::move(anterior_)); }
    InstalaDialogos(const InstalaDialogos &) = delete;
    InstalaDialogos &operator=(const InstalaDialogos &) = delete;

private:
    std::unique_ptr<dlg::DialogService> anterior_;
};

// No splash in a batch run: the creation's progress is not shown.
class ConexaoSemTela : public InterfaceConexao {
public:
    // With no connection data to give, a creation in a batch run cannot ask anyone for a login.
    std::optional<DadosConexao> pedeConexao() override { return std::nullopt; }
    void mostraProgresso(int) override {}
    void escondeProgresso() override {}
};

// The words of a command line: the arguments and the `--name value` options.
struct Palavras {
    QStringList argumentos;
    QMultiMap<QString, QString> opcoes;
    bool ajuda = false;

    bool tem(const QString &nome) const { return opcoes.contains(nome); }
    QString valor(const QString &nome, const QString &padrao = {}) const {
        // For an option given more than once, this is the most recently inserted value;
        // confereOpcoes allows repeats only for commands with free options.
        return opcoes.value(nome, padrao);
    }
    // Every value of an option given more than once, in the order given.
    QStringList valores(const QString &nome) const {
        QStringList todos = opcoes.values(nome);
        // QMultiMap::values lists the latest insertion first, so the list is reversed to restore
        // command-line order: --turma 1 --turma 2 gives [1, 2].
        std::reverse(todos.begin(), todos.end());
        return todos;
    }
};

int inteiro(const QString &texto) {
    bool ok = false;
    // Surrounding blanks are ignored. Any other non-digit, or a value beyond int, refuses: " 12 "
    // gives 12, and "12a" is refused.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Recusa(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return n;
}

QDate data(const QString &texto) {
    // The day and month need two digits and the year four. A day the month does not have makes the
    // date invalid and is refused.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw Recusa(QStringLiteral("'%1' não é uma data válida (dd/mm/aaaa)").arg(texto));
    return d;
}

// The state of one run: the environment, the words before the command, the command's own words,
// the two output streams, and the data module once leConfiguracao has made it.
struct Contexto {
    const Ambiente &ambiente;
    Palavras globais;
    Palavras comando;
    QTextStream &resumo;
    QTextStream &mensagens;
    std::unique_ptr<TdmDados> dados;

    QString arquivoIni() const {
        // --ini replaces the default, which is BdMysql.ini appended as is to pastaPrograma.
        return globais.valor(QStringLiteral("ini"), ambiente.pastaPrograma + QStringLiteral("BdMysql.ini"));
    }
    // Looks only in the command's own words, never in the global options.
    QString obrigatoria(const QString &nome) const {
        if (!comando.tem(nome))
            throw Recusa(QStringLiteral("Falta a opção --%1.").arg(nome));
        return comando.valor(nome);
    }
    QString arquivo() const {
        // Exactly one free argument is taken; none or two refuse.
        if (comando.argumentos.size() != 1)
            throw Recusa(QStringLiteral("Informe um arquivo."));
        return comando.argumentos.first();
    }
};

// Reads the settings file into a new data module, without connecting.
void leConfiguracao(Contexto &c) {
    const QString ini = c.arquivoIni();
    // Checked before the module is made, so a missing file is refused input (exit 1) rather than a
    // database failure.
    if (!QFileInfo(ini).isFile())
        throw Recusa(QStringLiteral("Arquivo de configuração não encontrado: %1").arg(ini));
    // Replaces any module already held by the context.
    c.dados = std::make_unique<TdmDados>(c.ambiente.pastaPrograma);
    c.dados->leConfiguracao(ini);
}

void conecta(Contexto &c) {
    leConfiguracao(c);
    // A failing connect throws db::DbError, which executa turns into FalhaBanco, as criaBanco's
    // catch also relies on.
    c.dados->ConexaoBD.connect(c.dados->ConexaoEmVigor());
}

// Connects and puts the company and harvest of the options in force.
void abreEmpresa(Contexto &c) {
    // The company is checked before connecting, so a missing or non-integer --empresa refuses
    // without reaching the database.
    if (!c.globais.tem(QStringLiteral("empresa")))
        throw Recusa(QStringLiteral("Informe a empresa (--empresa N)."));
    const int empresa = inteiro(c.globais.valor(QStringLiteral("empresa")));
    conecta(c);
    db::Connection &bd = c.dados->ConexaoBD;
    const db::Result nome = bd.query(QStringLiteral("select nome from tbempresa where idempresa = :id"),
                                     {{QStringLiteral("id"), empresa}});
    // An unknown company is refused input (exit 1), even though the database was reached.
    if (nome.rowCount() == 0)
        throw Recusa(QStringLiteral("Empresa %1 não cadastrada.").arg(empresa));
    c.dados->EmpresaAtual = empresa;
    c.dados->NomeEmpresaAtual = nome.text(0, 0);
    // With no login screen, the user of the run is the login of the connection.
    c.dados->UsuarioAtual = c.dados->ConexaoEmVigor().user;
    // With --safra, the harvest must belong to the company. Without it, the company's largest
    // idsafra is used.
    if (c.globais.tem(QStringLiteral("safra"))) {
        const int safra = inteiro(c.globais.valor(QStringLiteral("safra")));
        const db::Result existe =
            bd.query(QStringLiteral("select count(*) from tbsafra where idempresa = :id and idsafra = :s"),
                     {{QStringLiteral("id"), empresa}, {QStringLiteral("s"), safra}});
        if (existe.integer(0, 0) == 0)
            throw Recusa(QStringLiteral("Safra %1 não cadastrada na empresa %2.").arg(safra).arg(empresa));
        c.dados->SafraAtual = safra;
        return;
    }
    const db::Result safra =
        bd.query(QStringLiteral("select max(idsafra) from tbsafra where idempresa = :id"),
                 {{QStringLiteral("id"), empresa}});
    c.dados->SafraAtual = int(safra.integer(0, 0));
}

int criaBanco(Contexto &c) {
    leConfiguracao(c);
    try {
        // A successful connect means the database already exists, so nothing is created. Any
        // DbError is taken as its absence, and creation goes on.
        c.dados->ConexaoBD.connect(c.dados->ConexaoEmVigor());
        c.resumo << QStringLiteral("O banco de dados %1 já existe.").arg(c.dados->NomeBanco) << Qt::endl;
        return Feito;
    } catch (const db::DbError &) {
    }
    ConexaoSemTela ui;
    // Any outcome other than Criado is a database failure (exit 2).
    if (c.dados->criaBanco(ui) != TdmDados::Conexao::Criado)
        return FalhaBanco;
    c.resumo << QStringLiteral("Banco de dados %1 criado.").arg(c.dados->NomeBanco) << Qt::endl;
    return Feito;
}

// Adds what the database lacks for this version; what could not be added
// is a database failure.
int atualizaBanco(Contexto &c) {
    conecta(c);
    const db::SchemaUpgradeReport r = data::atualizaBanco(c.dados->ConexaoBD);
    // Added items and notes go to the summary. Any warning then makes the run a database failure,
    // even if some items were added.
    for (const QString &feito : r.added)
        c.resumo << QStringLiteral("Criado: %1.").arg(feito) << Qt::endl;
    for (const QString &nota : r.notes)
        c.resumo << QStringLiteral("Já existe: %1.").arg(nota) << Qt::endl;
    if (!r.warnings.isEmpty()) {
        c.mensagens << paraTerminal(data::avisoAtualizacao(r)) << Qt::endl;
        return FalhaBanco;
    }
    // The run counts as up to date only when nothing was added and nothing warned.
    if (r.added.isEmpty())
        c.resumo << QStringLiteral("O banco de dados %1 já está atualizado.").arg(c.dados->NomeBanco)
                 << Qt::endl;
    return Feito;
}

coleta::OpcoesColeta opcoesColeta(Contexto &c) {
    coleta::OpcoesColeta opcoes;
    // --tipo defaults to 0, and only 0, 1 or 2 is taken.
    const int tipo = inteiro(c.comando.valor(QStringLiteral("tipo"), QStringLiteral("0")));
    if (tipo < 0 || tipo > 2)
        throw Recusa(QStringLiteral("Tipo de coleta %1 inválido: use 0, 1 ou 2.").arg(tipo));
    opcoes.tipo = coleta::TipoColeta(tipo);
    const bool inicio = c.comando.tem(QStringLiteral("inicio"));
    // --inicio and --fim come together or not at all. With neither, no period is set.
    if (inicio != c.comando.tem(QStringLiteral("fim")))
        throw Recusa(QStringLiteral("Informe o período com --inicio e --fim."));
    if (inicio)
        opcoes.periodo = coleta::Periodo{data(c.comando.valor(QStringLiteral("inicio"))),
                                         data(c.comando.valor(QStringLiteral("fim")))};
    return opcoes;
}

// Stores the lines; `copia`, when given, is the collected file to keep in
// Backup once the main database's part is stored.
int gravaLinhas(Contexto &c, const QStringList &linhas, coleta::OpcoesColeta opcoes,
                const QString &copia = {}) {
    // A line that cannot be read refuses the whole file before anything is written.
    coleta::separaLinhas(linhas);
    // The company and harvest come from the context, so abreEmpresa must have run before this.
    TdmDados &d = *c.dados;
    opcoes.empresa = d.EmpresaAtual;
    opcoes.safra = d.SafraAtual;
    opcoes.ponto =
        coleta::conexaoPonto(d.ServidorDravolta, d.UsuarioDravolta, d.SenhaDravolta, d.PortaDravolta);
    // The connection built from the Dravolta* settings gets the database named in
    // ambiente.bancoPonto.
    opcoes.ponto.database = c.ambiente.bancoPonto;
    const coleta::ResultadoColeta r = coleta::gravaColeta(d.ConexaoBD, linhas, opcoes);
    // The copy is kept once the main part is stored, even when a later part fails.
    if (r.resumo.principalGravado && !copia.isEmpty())
        coleta::copiaParaBackup(copia, d.PastaPrograma, QDateTime::currentDateTime());
    if (!r.resumo.erro.isEmpty()) {
        c.mensagens << paraTerminal(r.resumo.erro) << Qt::endl;
        // An error after the main part was stored still exits 2, with a note of what was saved.
        if (r.resumo.principalGravado)
            c.mensagens << QStringLiteral("A produtividade e os atestados foram gravados.") << Qt::endl;
        return FalhaBanco;
    }
    // Carriage returns become spaces so the success message stays on one summary line.
    c.resumo << coleta::mensagemSucesso(r.resumo).replace(u'\r', u' ') << Qt::endl;
    return Feito;
}

int processaColeta(Contexto &c) {
    // The argument, the options and the file are all read before connecting.
    const QString arquivo = c.arquivo();
    const coleta::OpcoesColeta opcoes = opcoesColeta(c);
    const QStringList linhas = coleta::linhasDoArquivo(arquivo);
    abreEmpresa(c);
    return gravaLinhas(c, linhas, opcoes);
}

std::unique_ptr<collector::CollectorDriver> carregaDriver(const Contexto &c) {
    const QString biblioteca = c.ambiente.bibliotecaDriver.isEmpty()
                                   ? collector::CollectorDriver::defaultLibraryPath()
                                   : c.ambiente.bibliotecaDriver;
    return std::make_unique<collector::CollectorDriver>(biblioteca);
}

int coletaDoTerminal(Contexto &c) {
    // --porta is required and must be positive: 3 means COM3, and 0 is refused.
    const int porta = inteiro(c.obrigatoria(QStringLiteral("porta")));
    if (porta <= 0)
        throw Recusa(QStringLiteral("Porta COM%1 inválida.").arg(porta));
    const coleta::OpcoesColeta opcoes = opcoesColeta(c);
    // The company first: a refused run leaves the records in the terminal.
    abreEmpresa(c);
    std::unique_ptr<collector::CollectorDriver> driver;
    try {
        // A driver library that cannot be loaded is a database failure (exit 2), reported after
        // the company was already opened.
        driver = carregaDriver(c);
    } catch (const collector::DriverLoadError &e) {
        c.mensagens << paraTerminal(e.message()) << Qt::endl;
        return FalhaBanco;
    }
    const qint32 status = driver->coletaDados(porta);
    // Any status other than Done stops the run, with the status's message, or the bare number when
    // mensagemStatus has no text for it.
    if (status != collector::status::Done) {
        const QString mensagem = coleta::mensagemStatus(status);
        c.mensagens << (mensagem.isEmpty() ? QStringLiteral("O coletor respondeu %1.").arg(status) : mensagem)
                    << Qt::endl;
        return FalhaBanco;
    }
    const QString arquivo = driver->dataFilePath();
    // The driver's data file is passed as the copy, so it is kept in Backup once its main part is
    // stored.
    return gravaLinhas(c, coleta::linhasDoArquivo(arquivo), opcoes, arquivo);
}

using Importacao = importa::ResultadoImportacao (*)(db::Connection &, const QStringList &,
                                                    const importa::OpcoesImportacao &);

// A refused line stores nothing and is the file's fault; any other failure
// is the database's.
int importaArquivo(Contexto &c, Importacao importacao) {
    // The file is read before connecting, and the company is opened after that.
    const QStringList linhas = coleta::linhasDoArquivo(c.arquivo());
    abreEmpresa(c);
    importa::OpcoesImportacao opcoes;
    opcoes.empresa = c.dados->EmpresaAtual;
    opcoes.safra = c.dados->SafraAtual;
    opcoes.ponto = importa::conexaoDravolta(c.dados->ConexaoBD.params());
    // An empty bancoImportacao keeps the database that conexaoDravolta chose.
    if (!c.ambiente.bancoImportacao.isEmpty())
        opcoes.ponto.database = c.ambiente.bancoImportacao;
    const importa::ResultadoImportacao r = importacao(c.dados->ConexaoBD, linhas, opcoes);
    if (r.resumo.erro.isEmpty()) {
        c.resumo << paraTerminal(importa::mensagemConclusao(r.resumo)).replace(u'\n', u' ') << Qt::endl;
        return Feito;
    }
    c.mensagens << paraTerminal(r.resumo.erro) << Qt::endl;
    // Exit 1 only when nothing of the main part was stored and some lines were refused; a failure
    // with anything stored, or with no refused line, gives exit 2.
    return !r.resumo.principalGravado && !r.resumo.invalidas.empty() ? Recusado : FalhaBanco;
}

int importaProdutividade(Contexto &c) {
    return importaArquivo(c, importa::importaProdutividade);
}

int importaAtestados(Contexto &c) {
    return importaArquivo(c, importa::importaAtestados);
}

folha::Exportar exportar(const QString &texto) {
    // Only these three exact lowercase words are accepted. The caller passes produtividade when
    // --exportar is absent.
    if (texto == u"produtividade")
        return folha::Exportar::Produtividade;
    if (texto == u"lancamentos")
        return folha::Exportar::Lancamentos;
    if (texto == u"ambos")
        return folha::Exportar::ProdutividadeELancamentos;
    throw Recusa(QStringLiteral("'%1': use produtividade, lancamentos ou ambos.").arg(texto));
}

int exportaFolha(Contexto &c) {
    // Designated initializers run in order, so a missing --turma is reported before a missing
    // --inicio, and all of this happens before connecting.
    folha::FiltroExportacao filtro{
        .turma = inteiro(c.obrigatoria(QStringLiteral("turma"))),
        .inicio = data(c.obrigatoria(QStringLiteral("inicio"))),
        .fim = data(c.obrigatoria(QStringLiteral("fim"))),
        .pagamento = data(c.obrigatoria(QStringLiteral("pagamento"))),
        .exportar = exportar(c.comando.valor(QStringLiteral("exportar"), QStringLiteral("produtividade")))};
    QString pasta = c.comando.valor(QStringLiteral("pasta"), c.ambiente.pastaPrograma);
    // A trailing slash is added when missing, so the file name can be appended to the folder.
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    abreEmpresa(c);
    filtro.empresa = c.dados->EmpresaAtual;
    const ds::ReadSnapshot instantaneo(c.dados->ConexaoBD); // a scheduled run reads one moment too
    folha::ConsultasExportacao consultas(c.dados->ConexaoBD);
    // An export error is refused input (exit 1), not a database failure.
    try {
        const QString caminho = folha::exportaFolha(consultas, filtro, pasta);
        c.resumo << QStringLiteral("Arquivo gerado: %1").arg(QDir::toNativeSeparators(caminho)) << Qt::endl;
    } catch (const folha::ErroExportacao &e) {
        throw Recusa(e.mensagem());
    }
    return Feito;
}

// "--inicio dd/mm/aaaa [--turma N] [--ordem nome|datahora (padrão: nome)]".
QString nomesDosFiltros(const relatorios::EntradaRelatorio &e) {
    QStringList nomes;
    for (const relatorios::Filtro &f : e.filtros) {
        // The usage lists required filters bare, optional ones in square brackets, and names the
        // default option of each choice filter.
        QString uso = QStringLiteral("--%1 %2").arg(f.nome, f.formato());
        if (f.tipo == relatorios::TipoFiltro::Escolha)
            uso += QStringLiteral(" (padrão: %1)").arg(f.opcaoPadrao().nome);
        nomes << (f.obrigatorio() ? uso : QStringLiteral("[%1]").arg(uso));
    }
    return nomes.join(u' ');
}

int listaRelatorios(Contexto &c) {
    for (const relatorios::EntradaRelatorio &e : relatorios::catalogoRelatorios())
        c.resumo << e.classe << u'\t' << e.menu << u'\t' << nomesDosFiltros(e) << Qt::endl;
    return Feito;
}

// Each filter's value as its declared kind takes it; a value of the wrong
// kind is refused here, before the database is reached.
QVariantMap filtrosDoRelatorio(const Contexto &c, const relatorios::EntradaRelatorio &e) {
    QVariantMap filtros;
    for (const relatorios::Filtro &f : e.filtros) {
        if (c.comando.tem(f.nome))
            filtros.insert(f.nome, f.valorDoTexto(c.comando.valores(f.nome)));
        else if (f.obrigatorio())
            throw Recusa(QStringLiteral("O relatório %1 pede --%2 %3.").arg(e.classe, f.nome, f.formato()));
    }
    // Any option that matched no filter refuses, except --pdf, which relatorio reads itself.
    for (const QString &nome : c.comando.opcoes.uniqueKeys())
        if (nome != u"pdf" && !filtros.contains(nome))
            throw Recusa(QStringLiteral("O relatório %1 não tem o filtro --%2.").arg(e.classe, nome));
    return filtros;
}

int relatorio(Contexto &c) {
    if (c.comando.argumentos.size() != 1)
        throw Recusa(QStringLiteral("Informe o nome do relatório (veja: relatorios)."));
    const relatorios::EntradaRelatorio *entrada = relatorios::entradaRelatorio(c.comando.argumentos.first());
    if (!entrada)
        throw Recusa(
            QStringLiteral("Relatório %1 não existe (veja: relatorios).").arg(c.comando.argumentos.first()));
    // --pdf and the filters are checked before connecting, so bad input never reaches the
    // database.
    const QString pdf = c.obrigatoria(QStringLiteral("pdf"));
    const QVariantMap filtros = filtrosDoRelatorio(c, *entrada);
    abreEmpresa(c);
    std::optional<report::Document> documento;
    {
        // The snapshot covers only the report's generation and ends before the PDF is written.
        const ds::ReadSnapshot instantaneo(c.dados->ConexaoBD);
        documento = relatorios::geraRelatorio(*c.dados, *entrada, filtros);
    }
    if (!documento)
        throw Recusa(entrada->definicaoPara(filtros).vazio);
    QString erro;
    if (!report::writePdf(*documento, pdf, &erro))
        throw Recusa(QStringLiteral("Não foi possível gravar %1: %2").arg(pdf, erro));
    c.resumo << QStringLiteral("Relatório %1 gravado em %2 (%3 páginas).")
                    .arg(entrada->classe, QDir::toNativeSeparators(pdf))
                    .arg(documento->pages.size())
             << Qt::endl;
    return Feito;
}

int integraColaboradores(Contexto &c) {
    const QString codigo = c.obrigatoria(QStringLiteral("codigo"));
    // The code must map to a database before anything connects. A set bancoFuncionarios then
    // overrides that database.
    const std::optional<QString> banco = labour::bancoDoPonto(codigo);
    if (!banco)
        throw Recusa(QStringLiteral("Código de empresa '%1' inválido.").arg(codigo));
    abreEmpresa(c);
    TdmDados &d = *c.dados;
    db::ConnectParams params =
        coleta::conexaoPonto(d.ServidorDravolta, d.UsuarioDravolta, d.SenhaDravolta, d.PortaDravolta);
    params.database = c.ambiente.bancoFuncionarios.isEmpty() ? *banco : c.ambiente.bancoFuncionarios;
    // ponto is passed only to leFuncionarios, and the plan is stored through ConexaoBD.
    db::Connection ponto;
    ponto.connect(params);
    std::vector<labour::ColaboradorIntegrado> plano;
    try {
        plano = labour::planoIntegracao(labour::leFuncionarios(ponto));
    } catch (const labour::ErroIntegracao &e) {
        // An integration error while reading or planning refuses; nothing has been stored by then.
        throw Recusa(QString::fromUtf8(e.what()));
    }
    const labour::ResultadoIntegracao r = labour::gravaColaboradores(d.ConexaoBD, d.EmpresaAtual, plano);
    c.resumo << QStringLiteral("Colaboradores integrados: %1 incluídos, %2 atualizados.")
                    .arg(r.incluidos)
                    .arg(r.atualizados)
             << Qt::endl;
    return Feito;
}

// A dump of the database of the settings into Backup/ (or --pasta), under
// the name the backup dialog proposes.
int backup(Contexto &c) {
    using utilitarios::BackupBanco;
    using utilitarios::ErroBackup;
    QString pasta;
    // --pasta must be an existing folder, and it is made absolute with a trailing slash. Without
    // it, a folder that pastaBackup cannot supply refuses.
    if (c.comando.tem(QStringLiteral("pasta"))) {
        pasta = c.comando.valor(QStringLiteral("pasta"));
        if (!QFileInfo(pasta).isDir())
            throw Recusa(QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(pasta)));
        pasta = QDir(pasta).absolutePath() + u'/';
    } else {
        const std::optional<QString> padrao = BackupBanco::pastaBackup(c.ambiente.pastaPrograma);
        if (!padrao)
            throw Recusa(QStringLiteral("Não foi possível criar a Pasta para backup. Favor verificar!"));
        pasta = *padrao;
    }
    // Only the settings are read. The dump goes through BackupBanco, and ConexaoBD is never
    // connected.
    leConfiguracao(c);
    const BackupBanco copia(c.dados->ConexaoEmVigor(), c.ambiente.pastaPrograma);
    try {
        // A failed check is reported as a connection error and exits 2.
        copia.confere();
    } catch (const db::DbError &e) {
        c.mensagens << QStringLiteral("Erro na Conexão com o Banco: %1").arg(e.message()) << Qt::endl;
        return FalhaBanco;
    }
    const QString destino =
        pasta + BackupBanco::nomeArquivo(copia.conexao().database, QDateTime::currentDateTime());
    try {
        copia.grava(destino);
    } catch (const ErroBackup &e) {
        c.mensagens << paraTerminal(e.mensagem()) << Qt::endl;
        // A folder problem is refused input (exit 1); any other dump failure gives exit 2.
        return e.causa() == ErroBackup::Causa::Pasta ? Recusado : FalhaBanco;
    }
    c.resumo << QStringLiteral("Backup gravado: %1").arg(QDir::toNativeSeparators(destino)) << Qt::endl;
    return Feito;
}

// One row of the command table: the word on the command line, the help text, the allowed options,
// and the function that runs it.
struct Comando {
    QString nome;
    QString uso;
    QString descricao;
    QStringList opcoes;  // the options it takes; empty with `livres`
    bool livres = false; // takes any option (a report's filters)
    int (*roda)(Contexto &) = nullptr;
};

const std::vector<Comando> &comandos() {
    // Built on the first call; help lists the commands in this order.
    static const std::vector<Comando> lista{
        {QStringLiteral("cria-banco"),
         QStringLiteral("cria-banco"),
         QStringLiteral("cria o banco de dados do arquivo de configuração, com tabelas, dados iniciais e "
                        "cidades, quando ainda não existe"),
         {},
         false,
         criaBanco},
        {QStringLiteral("atualiza-banco"),
         QStringLiteral("atualiza-banco"),
         QStringLiteral("cria no banco de dados os índices que esta versão do programa usa e que faltam nele "
                        "(pede permissão de alterar tabelas)"),
         {},
         false,
         atualizaBanco},
        {QStringLiteral("integra-colaboradores"),
         QStringLiteral("integra-colaboradores --codigo 001"),
         QStringLiteral("integra os funcionários do ponto (emp<código>) como colaboradores da empresa"),
         {QStringLiteral("codigo")},
         false,
         integraColaboradores},
        {QStringLiteral("coleta"),
         QStringLiteral("coleta --porta N [--tipo 0|1|2] [--inicio dd/mm/aaaa --fim dd/mm/aaaa]"),
         QStringLiteral("coleta os dados do coletor na porta COM N e os grava, como \"&Coletar Dados\""),
         {QStringLiteral("porta"), QStringLiteral("tipo"), QStringLiteral("inicio"), QStringLiteral("fim")},
         false,
         coletaDoTerminal},
        {QStringLiteral("processa-coleta"),
         QStringLiteral("processa-coleta ARQUIVO [--tipo 0|1|2] [--inicio dd/mm/aaaa --fim dd/mm/aaaa]"),
         QStringLiteral("grava um arquivo de dados do coletor já coletado (tipo 0: produtividade, ponto e "
                        "atestado; 1: produtividade e atestado; 2: ponto)"),
         {QStringLiteral("tipo"), QStringLiteral("inicio"), QStringLiteral("fim")},
         false,
         processaColeta},
        {QStringLiteral("importa-produtividade"),
         QStringLiteral("importa-produtividade ARQUIVO"),
         QStringLiteral("importa um arquivo de produtividade: todo ou nada"),
         {},
         false,
         importaProdutividade},
        {QStringLiteral("importa-atestados"),
         QStringLiteral("importa-atestados ARQUIVO"),
         QStringLiteral("importa um arquivo de atestados; linhas inválidas são listadas e puladas"),
         {},
         false,
         importaAtestados},
        {QStringLiteral("exporta-folha"),
         QStringLiteral("exporta-folha --turma T --inicio D --fim D --pagamento D "
                        "[--exportar produtividade|lancamentos|ambos] [--pasta PASTA]"),
         QStringLiteral("gera o arquivo da folha de pagamento na pasta do programa ou em --pasta"),
         {QStringLiteral("turma"), QStringLiteral("inicio"), QStringLiteral("fim"),
          QStringLiteral("pagamento"), QStringLiteral("exportar"), QStringLiteral("pasta")},
         false,
         exportaFolha},
        {QStringLiteral("backup"),
         QStringLiteral("backup [--pasta PASTA]"),
         QStringLiteral("grava uma cópia do banco de dados (mariadb-dump ou mysqldump) na pasta Backup do "
                        "programa ou em --pasta"),
         {QStringLiteral("pasta")},
         false,
         backup},
        {QStringLiteral("relatorios"),
         QStringLiteral("relatorios"),
         QStringLiteral("lista os relatórios com os filtros de cada um ([--filtro]: opcional)"),
         {},
         false,
         listaRelatorios},
        {QStringLiteral("relatorio"),
         QStringLiteral("relatorio NOME --pdf ARQUIVO [--filtro valor ...]"),
         QStringLiteral("imprime um relatório em PDF; datas dd/mm/aaaa"),
         {},
         true,
         relatorio},
    };
    return lista;
}

const Comando *comando(const QString &nome) {
    // An exact-name linear search that gives nullptr for an unknown command.
    for (const Comando &c : comandos())
        if (c.nome == nome)
            return &c;
    return nullptr;
}

void ajudaGeral(QTextStream &saida) {
    saida << QStringLiteral(
        "Uso: dravtolvera-lote [--ini ARQUIVO] [--empresa N] [--safra N] COMANDO [opções]\n\n"
        "Comandos:\n");
    for (const Comando &c : comandos())
        saida << QStringLiteral("  %1\n      %2\n").arg(c.uso, c.descricao);
    saida << QStringLiteral("\n--help depois do comando mostra a ajuda dele.\n"
                            "Saída: 0 feito; 1 entrada recusada (nada gravado); 2 falha do banco de dados.")
          << Qt::endl;
}

// Splits `argumentos` from `inicio` into arguments and options; stops at the
// first argument when `paraNoArgumento` (the command's name).
int separa(const QStringList &argumentos, int inicio, bool paraNoArgumento, Palavras &palavras) {
    // "--empresa 3 coleta --porta 1" with paraNoArgumento stops at index 2 with empresa 3, and the
    // second call, from index 3, gets porta 1.
    int i = inicio;
    for (; i < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        // --help and -h take no value and may appear on either side of the command.
        if (a == u"--help" || a == u"-h") {
            palavras.ajuda = true;
        } else if (a.startsWith(QStringLiteral("--"))) {
            // Any word starting with -- takes the next word as its value, even one starting with
            // --. A last option with no value refuses.
            if (i + 1 >= argumentos.size())
                throw Recusa(QStringLiteral("Falta o valor de %1.").arg(a));
            // The option is stored without its two dashes.
            palavras.opcoes.insert(a.mid(2), argumentos[++i]);
        } else if (paraNoArgumento) {
            return i;
        } else {
            palavras.argumentos << a;
        }
    }
    return i;
}

void confereOpcoes(const Comando &cmd, const Palavras &palavras, const QStringList &globais) {
    for (auto o = palavras.opcoes.cbegin(); o != palavras.opcoes.cend(); ++o) {
        // A command with free options skips both checks. Any other command accepts only its listed
        // options, each once.
        if (!cmd.livres && !cmd.opcoes.contains(o.key()))
            throw Recusa(QStringLiteral("Opção --%1 desconhecida em %2.").arg(o.key(), cmd.nome));
        // A report's filter may take several names; any other option one value.
        if (!cmd.livres && palavras.opcoes.count(o.key()) > 1)
            throw Recusa(QStringLiteral("Informe --%1 uma vez só.").arg(o.key()));
    }
    for (auto o = globais.cbegin(); o != globais.cend(); ++o) {
        // keys() repeats a key once per value, so a repeated global shows a count above one. Only
        // ini, empresa and safra are allowed.
        if (!QStringList{QStringLiteral("ini"), QStringLiteral("empresa"), QStringLiteral("safra")}.contains(
                *o))
            throw Recusa(QStringLiteral("Opção --%1 desconhecida.").arg(*o));
        if (globais.count(*o) > 1)
            throw Recusa(QStringLiteral("Informe --%1 uma vez só.").arg(*o));
    }
}

int roda(const QStringList &argumentos, const Ambiente &ambiente, QTextStream &resumo,
         QTextStream &mensagens) {
    // Only the references are set. Both Palavras start empty, and dados stays null until a command
    // reads the settings.
    Contexto c{.ambiente = ambiente, .resumo = resumo, .mensagens = mensagens};
    const int posicao = separa(argumentos, 0, true, c.globais);
    // With no command word, --help sends the general help to resumo with exit 0; otherwise it goes
    // to mensagens with exit 1.
    if (posicao >= argumentos.size()) {
        ajudaGeral(c.globais.ajuda ? resumo : mensagens);
        return c.globais.ajuda ? Feito : Recusado;
    }
    const Comando *cmd = comando(argumentos[posicao]);
    if (!cmd)
        throw Recusa(QStringLiteral("Comando %1 desconhecido (veja --help).").arg(argumentos[posicao]));
    separa(argumentos, posicao + 1, false, c.comando);
    // --help on either side of the command prints that command's usage and runs nothing.
    if (c.comando.ajuda || c.globais.ajuda) {
        resumo << QStringLiteral("Uso: dravtolvera-lote [--ini ARQUIVO] [--empresa N] [--safra N] %1\n  %2")
                      .arg(cmd->uso, cmd->descricao)
               << Qt::endl;
        return Feito;
    }
    // Options are checked only after the help case, so help is printed even when unknown options
    // are present.
    confereOpcoes(*cmd, c.comando, c.globais.opcoes.keys());
    return cmd->roda(c);
}

} // namespace

int executa(const QStringList &argumentos, const Ambiente &ambiente, QTextStream &resumo,
            QTextStream &mensagens) {
    // Installed before anything runs, so every message the commands raise reaches mensagens rather
    // than a window.
    InstalaDialogos dialogos(mensagens);
    try {
        return roda(argumentos, ambiente, resumo, mensagens);
    } catch (const Recusa &e) {
        mensagens << paraTerminal(e.mensagem()) << Qt::endl;
        return Recusado;
    } catch (const coleta::ErroColeta &e) {
        mensagens << paraTerminal(e.mensagem()) << Qt::endl;
        return Recusado;
    } catch (const db::DbError &e) {
        mensagens << QStringLiteral("Falha no banco de dados: %1").arg(e.message()) << Qt::endl;
        return FalhaBanco;
    } catch (const ds::DatasetError &e) {
        mensagens << QStringLiteral("Falha no banco de dados: %1").arg(e.message()) << Qt::endl;
        return FalhaBanco;
    } catch (const relatorios::FiltroRecusado &e) {
        mensagens << e.mensagem() << Qt::endl;
        return Recusado;
    } catch (const std::invalid_argument &e) {
        mensagens << QString::fromUtf8(e.what()) << Qt::endl;
        return Recusado;
    }
}

} // namespace drav::lote

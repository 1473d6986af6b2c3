/*
 * Holds the SQL and field definitions of the payroll export queries and the financial-record
 * queries, and turns their rows into LinhaFolha lines. exportaFolha chains the steps:
 * ConsultasExportacao::abre opens the queries inside one read snapshot, linhas converts the open
 * datasets, and gravaArquivoFolha writes the file. Rows of a dataset that is left closed
 * contribute nothing. ConsultasFicha opens its two queries the same way for a single worker.
 */
#include "payroll/ConsultasFolha.h"

#include "platform/dataset/Transaction.h"

#include <QDir>

namespace drav::folha {

namespace {

// Exact sums: the quantity has two decimals, the price four.
const QString kSomasProducao = QStringLiteral(
    "Select a.idcolaborador, b.nome, c.idevento, sum(cast(a.qtdunit as decimal(15,2))) as totalos, "
    "sum(cast(a.qtdunit as decimal(15,2)) * cast(c.precounit as decimal(15,4))) as valortotalos ");

// One row per worker and event: a worker whose certificates lie under the
// order 0 of two companies gets each company's days under its own event.
const QString kSqlAtestado = QStringLiteral(
    "Select a.idcolaborador, c.idevento, a.data, a.hora, b.nome, count(a.dataatestado) as totaldias "
    "from tbatestado a inner join tbcolaborador b on b.idcolaborador = a.idcolaborador and "
    "a.idempresacolaborador = b.idempresa inner join tbordem c on c.idordem = a.idordem and c.idempresa = "
    "a.idempresa where (b.demitido = 'N') and (a.data >= :Pdataini) and (a.data <= :Pdatafim) and (b.idturma "
    "= :Pidturma) and (a.idempresacolaborador = :Pidempresa) group by a.idcolaborador, c.idevento order by "
    "a.idcolaborador, c.idevento");

// Sums active production (status 'A') of workers still employed in one team and company over the
// period. Because the WHERE clause tests b.demitido, rows with no matching worker drop out despite
// the left join. The ordering by worker and event is what acumula relies on.
const QString kSqlExporta =
    kSomasProducao +
    QStringLiteral(
        "from tbproducao a Left join tbcolaborador b on b.idcolaborador = a.idcolaborador and "
        "a.idempresacolaborador = b.idempresa Left join tbordem c on c.idordem = a.idordem and c.idempresa = "
        "a.idempresa Left join tbeventos e on e.idevento = c.idevento and e.idempresa = a.idempresa where "
        "(b.demitido = 'N') and (a.status = 'A') and (a.data >= :Pdataini) and (a.data <= :Pdatafim) and "
        "(b.idturma = :Pidturma) and (a.idempresacolaborador = :Pidempresa) group by a.idcolaborador, "
        "c.idevento order by b.idcolaborador, c.idevento");

// Only valor is cast to two decimals here, and the other columns come as stored.
const QString kColunasLancamento =
    QStringLiteral("Select idlancamento, idevento, idcolaborador, idempresa, qtdhora, referencia, "
                   "cast(valor as decimal(15,2)) as valor, ano, mes, dataref from tblancamento ");

// This query filters by reference date and company only. Ordering by idlancamento gives one row
// per entry.
const QString kSqlLancamento =
    kColunasLancamento + QStringLiteral("where (dataref >= :Pdataini) and (dataref <= :Pdatafim) and "
                                        "(idempresa = :pidempresa) order by idlancamento");

// The record version of the production sums uses inner joins and reads one worker. The worker is
// matched on the production row's own company.
const QString kSqlFichaExporta =
    kSomasProducao +
    QStringLiteral(
        "from tbproducao a inner join tbcolaborador b on b.idcolaborador = a.idcolaborador and b.idempresa = "
        "a.idempresa inner join tbordem c on c.idordem = a.idordem and c.idempresa = a.idempresa inner join "
        "tbeventos e on e.idevento = c.idevento and e.idempresa = a.idempresa where (b.demitido = 'N') and "
        "(a.status = 'A') and (a.data >= :Pdataini) and (a.data <= :Pdatafim) and (a.idcolaborador = "
        ":Pidcolaborador) and (a.idempresa = :pidempresa) group by a.idcolaborador, c.idevento order by "
        "b.idcolaborador, c.idevento");

const QString kSqlFichaLancamento =
    kColunasLancamento +
    QStringLiteral("where (dataref >= :Pdataini) and (dataref <= :Pdatafim) and (idcolaborador = "
                   ":PidColaborador) and (idempresa = :pidempresa) order by idlancamento");

// A column that is read but not shown in the grid.
ds::FieldDef oculto(const QString &nome) {
    return {.name = nome, .visible = false};
}

// Both production queries, for the export and for the record, share this column layout.
void defineProducao(ds::Dataset &producao) {
    producao.defineFields(
        {{.name = QStringLiteral("idcolaborador"), .displayLabel = QStringLiteral("Matricula")},
         {.name = QStringLiteral("nome"), .displayLabel = QStringLiteral("Nome")},
         {.name = QStringLiteral("idevento"), .displayLabel = QStringLiteral("Evento")},
         {.name = QStringLiteral("totalos"), .displayLabel = QStringLiteral("Total Referencia")},
         {.name = QStringLiteral("valortotalos"),
          .displayLabel = QStringLiteral("Total Valor"),
          .displayFormat = QStringLiteral("0.00")}});
}

// The two callers differ only in the year label ("ano" for the export, "Ano" for the record).
void defineLancamentos(ds::Dataset &lancamentos, const QString &rotuloAno) {
    lancamentos.defineFields(
        {{.name = QStringLiteral("idlancamento"), .displayLabel = QStringLiteral("Lançamento")},
         {.name = QStringLiteral("idevento"), .displayLabel = QStringLiteral("Evento")},
         {.name = QStringLiteral("idcolaborador"), .displayLabel = QStringLiteral("Colaborador")},
         oculto(QStringLiteral("idempresa")),
         {.name = QStringLiteral("qtdhora"), .displayLabel = QStringLiteral("Qtd Hora")},
         {.name = QStringLiteral("referencia"), .displayLabel = QStringLiteral("Referencia")},
         {.name = QStringLiteral("valor"),
          .displayLabel = QStringLiteral("Valor"),
          .displayFormat = QStringLiteral("0.00")},
         {.name = QStringLiteral("ano"), .displayLabel = rotuloAno},
         {.name = QStringLiteral("mes"), .displayLabel = QStringLiteral("Mes")},
         {.name = QStringLiteral("dataref"), .displayLabel = QStringLiteral("Data")}});
}

void definePeriodo(ds::Dataset &consulta, const QDate &inicio, const QDate &fim) {
    consulta.paramByName(QStringLiteral("Pdataini")).setAsDate(inicio);
    consulta.paramByName(QStringLiteral("Pdatafim")).setAsDate(fim);
}

// Consecutive rows of one worker and event add up into one line.
void acumula(std::vector<LinhaFolha> &linhas, const LinhaFolha &linha) {
    // Only neighbouring rows merge. For example, with rows worker 5/event 10, worker 5/event 11,
    // worker 5/event 10, the result is three lines, which is why the queries order by worker and
    // then event.
    if (!linhas.empty() && linhas.back().matricula == linha.matricula &&
        linhas.back().evento == linha.evento) {
        linhas.back().referencia += linha.referencia;
        linhas.back().valor += linha.valor;
        return;
    }
    linhas.push_back(linha);
}

// A dataset that was never opened yields an empty vector rather than an error.
template <typename Acao> void paraCadaFila(ds::Dataset &consulta, Acao acao) {
    if (!consulta.isActive())
        return;
    for (consulta.first(); !consulta.eof(); consulta.next())
        acao();
}

} // namespace

// Reads idturma from every row of the company's teams.
std::vector<qint64> turmasDaEmpresa(db::Connection &conexao, qint64 empresa) {
    const db::Result turmas =
        conexao.query(QStringLiteral("select * from tbturma where idempresa = :pidempresa"),
                      {{QStringLiteral("pidempresa"), empresa}});
    const int coluna = turmas.columnIndex(QStringLiteral("idturma"));
    std::vector<qint64> numeros;
    for (int linha = 0; linha < turmas.rowCount(); ++linha)
        numeros.push_back(turmas.integer(linha, coluna));
    return numeros;
}

// SQL and field definitions are set once here, and abre later only changes the parameters.
ConsultasExportacao::ConsultasExportacao(db::Connection &conexao)
    : ZRQyAtestado(conexao, QStringLiteral("ZRQyAtestado")),
      ZROExporta(conexao, QStringLiteral("ZROExporta")),
      ZROLancamento(conexao, QStringLiteral("ZROLancamento")) {
    for (ds::Dataset *consulta : {&ZRQyAtestado, &ZROExporta, &ZROLancamento})
        consulta->setReadOnly(true);
    ZRQyAtestado.setSql(kSqlAtestado);
    ZRQyAtestado.defineFields(
        {{.name = QStringLiteral("idcolaborador"), .displayLabel = QStringLiteral("Colaborador")},
         oculto(QStringLiteral("idevento")),
         {.name = QStringLiteral("data"), .displayLabel = QStringLiteral("Data")},
         {.name = QStringLiteral("hora"), .displayLabel = QStringLiteral("Hora")},
         oculto(QStringLiteral("nome")),
         {.name = QStringLiteral("totaldias"), .displayLabel = QStringLiteral("Quant. Dias")}});
    ZROExporta.setSql(kSqlExporta);
    defineProducao(ZROExporta);
    ZROLancamento.setSql(kSqlLancamento);
    defineLancamentos(ZROLancamento, QStringLiteral("ano"));
}

void ConsultasExportacao::abre(const FiltroExportacao &filtro) {
    // A collection committed between two of the queries must not give a
    // file of certificates from before it and production from after.
    const ds::ReadSnapshot instantaneo(ZRQyAtestado.connection());
    for (ds::Dataset *consulta : {&ZRQyAtestado, &ZROExporta, &ZROLancamento}) {
        // Each dataset is closed first, so any dataset not reopened below ends up closed and
        // contributes no lines.
        consulta->close();
        definePeriodo(*consulta, filtro.inicio, filtro.fim);
        // The period and company apply to all three queries. The team is set on only the two whose
        // SQL filters by team.
        consulta->setParam(QStringLiteral("Pidempresa"), filtro.empresa);
    }
    ZRQyAtestado.setParam(QStringLiteral("Pidturma"), filtro.turma);
    ZROExporta.setParam(QStringLiteral("Pidturma"), filtro.turma);
    ZRQyAtestado.open();
    // The Exportar choice decides which of these two queries open. Certificates open every time.
    if (filtro.incluiProducao())
        ZROExporta.open();
    if (filtro.incluiLancamentos())
        ZROLancamento.open();
}

std::vector<LinhaFolha> ConsultasExportacao::linhas() {
    // The parts are joined without merging across them, so one worker and event can appear in both
    // a certificate line and a production line.
    std::vector<LinhaFolha> todas = linhasAtestado(ZRQyAtestado);
    for (auto &&parte : {linhasProducao(ZROExporta), linhasLancamento(ZROLancamento)})
        todas.insert(todas.end(), parte.begin(), parte.end());
    return todas;
}

std::vector<LinhaFolha> linhasAtestado(ds::Dataset &atestados) {
    std::vector<LinhaFolha> linhas;
    paraCadaFila(atestados, [&] {
        // Days become hundredths in the reference field. For example, 3 days gives 300, written as
        // "000000000003,00". The value stays 0.
        acumula(linhas, {.matricula = atestados.fieldByName(QStringLiteral("idcolaborador")).asInteger(),
                         .evento = atestados.fieldByName(QStringLiteral("idevento")).asInteger(),
                         .referencia = atestados.fieldByName(QStringLiteral("totaldias")).asInteger() * 100});
    });
    return linhas;
}

// Quantities go to whole units row by row before they add up; values add up
// in millionths, unrounded, and are rounded to hundredths once per line.
std::vector<LinhaFolha> linhasProducao(ds::Dataset &producao) {
    std::vector<LinhaFolha> linhas;
    // Each row's quantity is rounded to whole units before it is added. For example, a row
    // totalling 12.5 becomes 12 and a row of 13.5 becomes 14, giving a reference of 1200 and 1400
    // hundredths.
    paraCadaFila(producao, [&] {
        const qint64 quantidade =
            valor::emMilionesimos(producao.fieldByName(QStringLiteral("totalos")).value());
        acumula(linhas, {.matricula = producao.fieldByName(QStringLiteral("idcolaborador")).asInteger(),
                         .evento = producao.fieldByName(QStringLiteral("idevento")).asInteger(),
                         .referencia = 100 * valor::inteiroParMaisProximo(quantidade),
                         .valor = valor::emMilionesimos(
                             producao.fieldByName(QStringLiteral("valortotalos")).value())});
    });
    // Values are kept in millionths while rows merge and are rounded once per line, so the
    // rounding of separate rows does not add up.
    for (LinhaFolha &linha : linhas)
        linha.valor = valor::centesimos(linha.valor);
    return linhas;
}

// Rows are not merged here, so each entry becomes its own line. The reference is taken as a whole
// number, and the value goes through millionths to hundredths.
std::vector<LinhaFolha> linhasLancamento(ds::Dataset &lancamentos) {
    std::vector<LinhaFolha> linhas;
    paraCadaFila(lancamentos, [&] {
        linhas.push_back(
            {.matricula = lancamentos.fieldByName(QStringLiteral("idcolaborador")).asInteger(),
             .evento = lancamentos.fieldByName(QStringLiteral("idevento")).asInteger(),
             .referencia = lancamentos.fieldByName(QStringLiteral("referencia")).asInteger() * 100,
             .valor = valor::centesimos(
                 valor::emMilionesimos(lancamentos.fieldByName(QStringLiteral("valor")).value()))});
    });
    return linhas;
}

// If gravaArquivoFolha throws, no path is returned and the exception reaches the caller.
QString exportaFolha(ConsultasExportacao &consultas, const FiltroExportacao &filtro, const QString &pasta) {
    consultas.abre(filtro);
    const QString caminho = QDir(pasta).filePath(nomeArquivoFolha(filtro.turma, filtro.pagamento));
    gravaArquivoFolha(caminho, consultas.linhas(), filtro.pagamento);
    return caminho;
}

// Both record queries are read-only and get their SQL and columns once.
ConsultasFicha::ConsultasFicha(db::Connection &conexao)
    : ZROExporta(conexao, QStringLiteral("ZROExporta")),
      ZROLancamento(conexao, QStringLiteral("ZROLancamento")) {
    ZROExporta.setReadOnly(true);
    ZROLancamento.setReadOnly(true);
    ZROExporta.setSql(kSqlFichaExporta);
    defineProducao(ZROExporta);
    ZROLancamento.setSql(kSqlFichaLancamento);
    defineLancamentos(ZROLancamento, QStringLiteral("Ano"));
}

// Unlike the export, both queries always open, inside one read snapshot and with the same worker,
// company and period.
void ConsultasFicha::abre(qint64 empresa, qint64 colaborador, const QDate &inicio, const QDate &fim) {
    const ds::ReadSnapshot instantaneo(ZROExporta.connection());
    for (ds::Dataset *consulta : {&ZROExporta, &ZROLancamento}) {
        consulta->close();
        definePeriodo(*consulta, inicio, fim);
        consulta->setParam(QStringLiteral("Pidcolaborador"), colaborador);
        consulta->setParam(QStringLiteral("pidempresa"), empresa);
        consulta->open();
    }
}

// Closes both record datasets.
void ConsultasFicha::fecha() {
    ZROExporta.close();
    ZROLancamento.close();
}

} // namespace drav::folha

/*
 * Defines three team production reports over one shared statement (joins, conditions, grouping per
 * worker, day and order); they differ in fields, ordering and layout hook. Each hook draws the
 * two-line block into the detail band with montaBloco and calls contaDias. contaDias resets a
 * shared set of worker-day pairs before each generation, fills it as detail rows print, and feeds
 * the summary's averages. The per-order hook adds a group on idordem whose footer reads and then
 * clears its own set. The analytic hook adds a sub-detail fed by a second query, which it reopens
 * after contaDias's reset with the report's parameter values.
 */
#include "reports/ProducaoTurma.h"

#include "data/TdmDados.h"
#include "reports/DatasetSource.h"
#include "reports/TFormRelatorio.h"

#include <QDate>

#include <memory>
#include <set>
#include <utility>

namespace drav::relatorios {

namespace {

using report::Band;
using report::BandEvent;
using report::Element;

const QString kVazio = QStringLiteral("Não há produções para esta turma");

// Status "A" productions of the team's own workers (the row's company is the
// worker's) in the current company, harvest and period.
const QString kJuncoes = QStringLiteral(
    " from tbproducao a"
    " inner join tbcolaborador b on b.idcolaborador = a.idcolaborador and b.idempresa = a.idempresa"
    " inner join tbordem c on c.idordem = a.idordem and c.idempresa = a.idempresa"
    " inner join tboperacao d on c.idoperacao = d.idoperacao and d.idempresa = a.idempresa"
    " inner join tbsafra e on e.idsafra = a.idsafra and e.idempresa = a.idempresa");
// Only the analytic variant joins the plot, so a production whose order's plot is not in the
// company drops out of that variant alone.
const QString kJuncaoGleba =
    QStringLiteral(" inner join tbgleba f on c.idgleba = f.idgleba and f.idempresa = a.idempresa");
// `between` includes both ends of the period; TabelaDeOrdens reuses these conditions and copies
// the report's values for the same parameter names.
const QString kCondicoes = QStringLiteral(
    " where (a.status = 'A') and (a.data between :pdataini and :pdatafim) and (b.idturma = :pidturma)"
    " and (a.idempresa = :pidempresa) and (a.idempresa = a.idempresacolaborador) and (a.idsafra = "
    ":pidsafra)");
// Leaves out the total: each variant appends its own `sum(a.qtdunit)` and, for the analytic one,
// the plot name.
const QString kCampos = QStringLiteral(
    "select a.idcolaborador, b.nome, a.data, a.idordem, d.nomeoperacao,"
    " (select t.nome from tbturma t where t.idturma = b.idturma and t.idempresa = b.idempresa) as nometurma");
// One row per worker, day and order: two productions of worker 12 on the same day and order, with
// qtdunit 3 and 4, give one block whose totaldia is 7.
const QString kAgrupa = QStringLiteral(" group by a.idcolaborador, a.data, a.idordem");

// Height of one printed line; every box here is {x, y, width, height}, and line i stands at y = i
// × 5.
constexpr double kLinha = 5;

// The distinct (worker, day) pairs printed: over the report and over the
// current group.
struct DiasColaborador {
    // Sets, so a pair repeated over several orders is counted once.
    std::set<std::pair<qint64, QDate>> relatorio, grupo;

    // Called for each detail row as it prints: worker 12 on one day under orders 5 and 6 gives two
    // blocks but one worker-day.
    void conta(const report::Row &linha) {
        const std::pair<qint64, QDate> dia{linha.value(QStringLiteral("idcolaborador")).toLongLong(),
                                           linha.value(QStringLiteral("data")).toDate()};
        relatorio.insert(dia);
        grupo.insert(dia);
    }
};

// The two lines of a production block; `comOrdem` and `comGleba` by variant.
void montaBloco(Band &banda, bool comOrdem, bool comGleba, bool tracejado) {
    // Two lines of 5 take 10; the dashed variant adds a rule at 10.5, so it needs the extra half
    // unit.
    banda.setHeight(tracejado ? 11 : 10.5);
    banda.label({1, 0, 20, kLinha}, QStringLiteral("MATRICULA:")).bold();
    banda.field({21, 0, 17, kLinha}, QStringLiteral("idcolaborador")).mask(QStringLiteral("00000000"));
    banda.label({39, 0, 26, kLinha}, QStringLiteral("COLABORADOR:")).bold();
    banda.field({65, 0, 55, kLinha}, QStringLiteral("nome"));
    banda.label({121, 0, 11, kLinha}, QStringLiteral("DATA: ")).bold();
    banda.field({132, 0, 20, kLinha}, QStringLiteral("data"));
    banda.field({153, 0, 37, kLinha}, QStringLiteral("nometurma"));
    // Start of the second line; with the order shown, the operation moves right by 22 (label 8,
    // field 12, gap 2), to x = 23.
    double x = 1;
    if (comOrdem) {
        banda.label({x, kLinha, 8, kLinha}, QStringLiteral("OS: ")).bold();
        banda.field({x + 8, kLinha, 12, kLinha}, QStringLiteral("idordem")).mask(QStringLiteral("00000"));
        x += 22;
    }
    banda.label({x, kLinha, 19, kLinha}, QStringLiteral("OPERAÇÃO: ")).bold();
    banda.field({x + 19, kLinha, 55, kLinha}, QStringLiteral("nomeoperacao"));
    if (comGleba) {
        // The plot sits at a fixed x of 98: with the order shown, the operation field ends at 23 +
        // 19 + 55 = 97, just before it.
        banda.label({98, kLinha, 13, kLinha}, QStringLiteral("GLEBA: ")).bold();
        banda.field({111, kLinha, 38, kLinha}, QStringLiteral("nomegleba"));
    }
    banda.label({150, kLinha, 25, kLinha}, QStringLiteral("TOTAL DO DIA: ")).bold();
    banda.field({175, kLinha, 15, kLinha}, QStringLiteral("totaldia"));
    if (tracejado)
        banda.rule(10.5).dashed();
}

// The caption of line `i` of a summary or footer.
void legenda(Band &banda, int i, const QString &texto) {
    banda.label({1, i * kLinha, 55, kLinha}, texto).bold();
}

// The value column starts at 56, right after a caption 55 wide starting at x 1.
const report::Box kValor{56, 0, 30, kLinha};

// For example, i = 3 gives the box at y 15, with x and width taken from kValor.
report::Box valorNaLinha(int i) {
    return {kValor.x, i * kLinha, kValor.w, kLinha};
}

// The team's figures from line `primeira`: average over the worker-days,
// total, average over the rows, the worker-days (when captioned), smallest,
// largest and number of rows. `dias` gives the worker-days the band covers.
void montaEstatisticas(Band &banda, int primeira, const QStringList &legendas, std::function<int()> dias) {
    // An empty caption leaves its line without a label; `legendas` needs at least four entries,
    // since entry 3 is read below.
    for (int i = 0; i < legendas.size(); ++i)
        if (!legendas[i].isEmpty())
            legenda(banda, primeira + i, legendas[i]);
    const QString totaldia = QStringLiteral("totaldia");
    // The first line's average is worked out from this sum when the band prints.
    const Element &total = banda.sum(valorNaLinha(primeira + 1), totaldia);
    banda
        .derived(valorNaLinha(primeira),
                 [&total, dias] {
                     // With no worker-days the total shows as it is rather than being divided by
                     // zero; a total of 42 over 3 worker-days prints 14.0.
                     const int n = dias();
                     return n == 0 ? total.value() : QVariant(total.value().toDouble() / n);
                 })
        .mask(QStringLiteral("0.0"));
    // Average over the printed rows (blocks), as against the line above, which is the average over
    // worker-days.
    banda.average(valorNaLinha(primeira + 2), totaldia).mask(QStringLiteral("0.0"));
    if (!legendas[3].isEmpty())
        banda.derived(valorNaLinha(primeira + 3), [dias] { return dias(); });
    banda.min(valorNaLinha(primeira + 4), totaldia);
    banda.max(valorNaLinha(primeira + 5), totaldia);
    banda.count(valorNaLinha(primeira + 6));
    banda.setHeight((primeira + 7) * kLinha + 1);
}

// Counts the worker-days as blocks print; the summary divides by them.
std::shared_ptr<DiasColaborador> contaDias(TFormRelatorio &form, bool tituloGeral) {
    auto dias = std::make_shared<DiasColaborador>();
    report::Report &r = form.QuickRep1;
    // Cleared at the start of each generation, so generating again does not add to the previous
    // counts.
    r.beforeGenerate = [dias] { *dias = {}; };
    // The summary prints after every detail row, so `relatorio` then holds all the report's
    // worker-days.
    r.detail.beforePrint = [dias](BandEvent &ev) { dias->conta(ev.row); };
    if (tituloGeral)
        r.summary.label({1, 0, 60, kLinha}, QStringLiteral("TOTAL GERAL: ")).bold().size(10);
    // With the general title the figures start one line lower, below it.
    montaEstatisticas(r.summary, tituloGeral ? 1 : 0,
                      {QStringLiteral("MÉDIA DE COLABORADORES: "), QStringLiteral("TOTAL GERAL:"),
                       QStringLiteral("MÉDIA DE PRODUÇÕES: "), QStringLiteral("QTD. DE COLABORADORES:"),
                       QStringLiteral("MÍNIMO:"), QStringLiteral("MÁXIMO:"),
                       QStringLiteral("QTD. DE PRODUÇÕES:")},
                      [dias] { return int(dias->relatorio.size()); });
    return dias;
}

void ajustaDiaria(TFormRelatorio &form) {
    montaBloco(form.QuickRep1.detail, true, false, true);
    // The returned set is dropped here; the hooks installed on the report keep it alive.
    contaDias(form, false);
}

// Each order on a new page, closed by its own figures: its average per
// worker divides by the order's worker-days.
void ajustaPorOrdem(TFormRelatorio &form) {
    report::Report &r = form.QuickRep1;
    montaBloco(r.detail, false, false, false);
    const std::shared_ptr<DiasColaborador> dias = contaDias(form, true);
    r.summaryOnNewPage = true;
    // Grouping on idordem relies on OrdemProducao ordering its rows by idordem first.
    report::Group &ordem = r.group(QStringLiteral("idordem"));
    ordem.newPage = true;
    ordem.header.setHeight(7);
    ordem.header.label({1, 0, 45, 6}, QStringLiteral("ORDEM DE SERVIÇO: ")).bold().size(10);
    ordem.header.field({46, 0, 30, 6}, QStringLiteral("idordem"))
        .mask(QStringLiteral("00000"))
        .bold()
        .size(10);
    ordem.footer.rule(0);
    ordem.footer.label({1, 0, 60, kLinha}, QStringLiteral("TOTAL DO GRUPO: ")).bold();
    montaEstatisticas(ordem.footer, 1,
                      {QStringLiteral("Média dos Colaboradores: "), QStringLiteral("Total Geral:"),
                       QStringLiteral("Média das Produções:"), QString(), QStringLiteral("Mínimo:"),
                       QStringLiteral("Máximo:"), QStringLiteral("Qtd. de Produções:")},
                      [dias] { return int(dias->grupo.size()); });
    // Emptied once the footer has printed, so the next order starts counting from nothing.
    ordem.footer.afterPrint = [dias](BandEvent &) { dias->grupo.clear(); };
}

// The table of orders after the blocks: per order its total, its distinct
// workers of the team and the total divided by them.
class TabelaDeOrdens {
public:
    // `fonte_` is built on `qyOrdem`, so `qyOrdem` has to stay declared before it for the dataset
    // to exist first.
    explicit TabelaDeOrdens(TFormRelatorio &form)
        : form_(form), qyOrdem(form.dados().ConexaoBD, QStringLiteral("qyOrdem")), fonte_(qyOrdem) {
        qyOrdem.setReadOnly(true);
        // Same joins and conditions as the report, grouped per order: total quantity and distinct
        // workers per order.
        qyOrdem.setSql(QStringLiteral("select a.idordem, sum(a.qtdunit) as totaldia,"
                                      " count(distinct a.idcolaborador) as qtdcolab") +
                       kJuncoes + kCondicoes + QStringLiteral(" group by a.idordem order by a.idordem"));
    }
    // Opened with the report query's parameters.
    void abre() {
        // Closed before its parameters change; parameters the report query lacks keep whatever
        // value they had.
        qyOrdem.close();
        for (const ds::Parameter &p : qyOrdem.params())
            if (const ds::Parameter *doRelatorio = form_.QyRelatorio.findParam(p.name()))
                qyOrdem.findParam(p.name())->setValue(doRelatorio->value());
        qyOrdem.open();
    }
    report::RowSource &fonte() { return fonte_; }

private:
    TFormRelatorio &form_;
    ds::Dataset qyOrdem;
    report::DatasetSource fonte_;
};

void ajustaAnalitico(TFormRelatorio &form) {
    report::Report &r = form.QuickRep1;
    montaBloco(r.detail, true, true, true);
    contaDias(form, true);
    // Shared so that the generation hook keeps the query and its row source alive.
    auto tabela = std::make_shared<TabelaDeOrdens>(form);
    report::SubDetail &ordens = r.subDetail(tabela->fonte());
    // Keeps the reset contaDias installed; replacing the hook without calling it would leave the
    // counts from a previous run, so contaDias must be called before this.
    const std::function<void()> zeraDias = r.beforeGenerate;
    r.beforeGenerate = [zeraDias, tabela] {
        zeraDias();
        // Opened at the start of each generation, so the table follows the parameters the report
        // was run with.
        tabela->abre();
    };
    ordens.header.setHeight(7);
    ordens.header.label({1, 1, 40, kLinha}, QStringLiteral("ORDEM DE SERVIÇO")).bold();
    ordens.header.label({41, 1, 55, kLinha}, QStringLiteral("MÉDIA DOS COLABORADORES")).bold().right();
    ordens.header.label({96, 1, 45, kLinha}, QStringLiteral("QTD COLABORADORES")).bold().right();
    ordens.header.label({141, 1, 49, kLinha}, QStringLiteral("TOTAL DE PRODUÇÕES")).bold().right();
    ordens.detail.setHeight(kLinha);
    ordens.detail.field({1, 40}, QStringLiteral("idordem")).mask(QStringLiteral("00000"));
    ordens.detail
        .compute({41, 55},
                 [](const report::Row &linha) {
                     // An order with no workers prints an empty cell; totaldia 90 over 4 workers
                     // prints 22.5.
                     const double colaboradores = linha.value(QStringLiteral("qtdcolab")).toDouble();
                     return colaboradores == 0 ? QVariant()
                                               : QVariant(linha.value(QStringLiteral("totaldia")).toDouble() /
                                                          colaboradores);
                 })
        .mask(QStringLiteral("0.0"))
        .right();
    ordens.detail.field({96, 45}, QStringLiteral("qtdcolab")).right();
    ordens.detail.field({141, 49}, QStringLiteral("totaldia")).right();
}

} // namespace

const Relatorio ProducaoDiaria{
    .titulo = QStringLiteral("Relatório de Produção Diária"),
    .cabecalho = SemCabecalho,
    .sql = kCampos + QStringLiteral(", sum(a.qtdunit) as totaldia") + kJuncoes + kCondicoes,
    .fim = kAgrupa + QStringLiteral(" order by b.nome, a.idcolaborador, a.data, a.idordem"),
    .vazio = kVazio,
    .legendas = false,
    .sombreamento = report::Shading::None,
    .ajusta = ajustaDiaria};

// Grouped by order, so ordered by it first.
const Relatorio OrdemProducao{
    .titulo = QStringLiteral("Relatório de Produção por Ordem"),
    .cabecalho = SemCabecalho,
    .sql = kCampos + QStringLiteral(", sum(a.qtdunit) as totaldia") + kJuncoes + kCondicoes,
    .fim = kAgrupa + QStringLiteral(" order by a.idordem, b.nome, a.idcolaborador, a.data"),
    .vazio = kVazio,
    .legendas = false,
    .ajusta = ajustaPorOrdem};

// Adds the plot name and the plot join to the shared statement.
const Relatorio ProducaoDiariaAnalitico{
    .titulo = QStringLiteral("Relatório de Produção Diária"),
    .cabecalho = SemCabecalho,
    .sql = kCampos + QStringLiteral(", f.nomegleba, sum(a.qtdunit) as totaldia") + kJuncoes + kJuncaoGleba +
           kCondicoes,
    .fim = kAgrupa + QStringLiteral(" order by b.nome, a.idcolaborador, a.data, a.idordem"),
    .vazio = kVazio,
    .legendas = false,
    .sombreamento = report::Shading::None,
    .ajusta = ajustaAnalitico};

// Maps the dialog's options 1 to 3 to the report form names; any other value gives an empty
// string.
QString classeProducaoTurma(int opcao) {
    switch (opcao) {
    case 1:
        return QStringLiteral("TFRProducaoDiaria");
    case 2:
        return QStringLiteral("TFROrdemProducao");
    case 3:
        return QStringLiteral("TFRProducaoDiariaAnalitico");
    default:
        return {};
    }
}

} // namespace drav::relatorios

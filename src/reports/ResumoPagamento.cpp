/*
 * Describes six payment summary reports as constant Relatorio values, each made of a select text,
 * a tail in .fim with grouping and ordering, columns, groups and totals. Variants 0 to 3
 * inner-join productions to their worker, order and operation, and keep only status "A" under the
 * :pextraempresa choice. Variants 4 and 5 left-join order and operation and take every status. The
 * three functions at the end answer per variant: the form class name, the optional condition
 * fragments, and the company choice filter. Each select text ends with its where clause, and each
 * condition fragment starts with " and" and uses the aliases of its variant's joins.
 */
#include "reports/ResumoPagamento.h"

#include "reports/TFormRelatorio.h"

namespace drav::relatorios {

namespace {

// Text given as .vazio by all six reports for a period without rows.
const QString kVazio = QStringLiteral("Não há produção nesse período!");
// Quantities show two decimals; the price mask below shows four, so a unit price of 0.0125 is not
// cut to 0.01.
const QString kMascaraQuantidade = QStringLiteral("0.00");
// Four decimals for unit prices, printed beside totals that use kMascaraDinheiro.
const QString kMascaraPreco = QStringLiteral("0.0000");

// Productions with status "A" on orders and operations that exist, of the
// company's own workers or, with pextraempresa = 1, of other companies'.
const QString kJuncoesAtivas =
    QStringLiteral(" from tbproducao p"
                   " inner join tbcolaborador c on c.idcolaborador = p.idcolaborador and c.idempresa = "
                   "p.idempresacolaborador"
                   " inner join tbordem o on o.idordem = p.idordem and o.idempresa = p.idempresa"
                   " inner join tboperacao r on r.idoperacao = o.idoperacao and r.idempresa = p.idempresa");
// The comparison (p.idempresa <> p.idempresacolaborador) yields 0 or 1 before it meets
// :pextraempresa. A worker of company 3 producing for company 3 gives 0 and appears only under 0;
// a worker of company 5 producing for company 3 gives 1. The date range includes both ends.
const QString kCondicoesAtivas =
    QStringLiteral(" where (p.data between :pdataini and :pdatafim) and (p.idempresa = :pidempresa)"
                   " and (p.idsafra = :pidsafra) and (p.status = 'A') and (p.idordem = o.idordem)"
                   " and ((p.idempresa <> p.idempresacolaborador) = :pextraempresa)");

// Every status; productions without order or operation count as zero.
const QString kJuncoesBrutas = QStringLiteral(
    " from tbproducao Prod left join tbempresa Empre on Prod.idempresa = Empre.idempresa"
    " left join tbordem Ordem on Prod.idordem = Ordem.idordem and Prod.idempresa = Ordem.idempresa"
    " left join tboperacao Opera on Opera.idoperacao = Ordem.idoperacao and Prod.idempresa = "
    "Opera.idempresa");
// Unlike the active conditions, there is no status test and no worker join here. The variant that
// needs workers adds its own left join, so productions whose order, operation or worker is missing
// still come through, with null fields.
const QString kCondicoesBrutas =
    QStringLiteral(" Where (Prod.idempresa = :PIdEmpresa) and (Prod.data between :Pdataini and :PdataFim)"
                   " and (Prod.idsafra = :PIdSafra)");

// Header of a worker group: a caption 30 wide, then the worker's name 100 wide. The key joins
// company and worker number, as "2-15" against "3-15". The analytic report reuses only this header
// and adds its own footer.
Grupo grupoColaborador() {
    // Workers of different companies may share a number.
    return {.chave = QStringLiteral("chavecolaborador"),
            .cabecalho = {rotulo(QStringLiteral("COLABORADOR:"), 30), campo(QStringLiteral("nome"), 100)}};
}

} // namespace

// The value is the sum of each production's quantity times its own order's
// price: a worker paid on orders of different prices gets what each is worth.
const Relatorio ResumoPgtoSintetico{
    .titulo = QStringLiteral("RESUMO PAGAMENTO VALOR BRUTO - SINTÉTICO"),
    .cabecalho = Padrao | Periodo,
    .sql = QStringLiteral("select r.nomeoperacao, o.precounit, o.idordem, c.nome, p.idcolaborador,"
                          " concat(p.idempresacolaborador, '-', p.idcolaborador) as chavecolaborador,"
                          " sum(p.qtdunit) as qtdade, sum(p.qtdunit * o.precounit) as total, p.data,"
                          " p.idempresacolaborador") +
           kJuncoesAtivas + kCondicoesAtivas,
    .fim = QStringLiteral(" group by p.idempresacolaborador, p.idcolaborador"
                          " order by c.nome, p.idempresacolaborador, p.idcolaborador"),
    .vazio = kVazio,
    .colunas = {{QStringLiteral("O.S."), "idordem", 20},
                {QStringLiteral("Operação"), "nomeoperacao", 70},
                {QStringLiteral("Quantidade"), "qtdade", 30, Align::Right, kMascaraQuantidade},
                {QStringLiteral("Valor Unitário"), "precounit", 30, Align::Right, kMascaraPreco},
                {QStringLiteral("Valor Total"), "total", 39, Align::Right, kMascaraDinheiro}},
    .grupos = {grupoColaborador()},
    // The count of rows stands below "TOTAL DE PRODUÇÕES"; "TOTAL" leads the sums.
    .resumo = totais(QStringLiteral("TOTAL DE PRODUÇÕES"),
                     {conta().sob(QStringLiteral("O.S.")).com(QStringLiteral("0")).abaixo(),
                      legenda(QStringLiteral("TOTAL")).sob(QStringLiteral("Operação")),
                      soma(QStringLiteral("qtdade")).sob(QStringLiteral("Quantidade")),
                      soma(QStringLiteral("total")).sob(QStringLiteral("Valor Total"))})};

// One row per production, ordered by name, company, worker, date and production number. Each
// worker's rows therefore come together under one key, in date order. The footer sums quantity and
// value per worker, and there is no report-wide summary.
const Relatorio ResumoPgtoAnalitico{
    .titulo = QStringLiteral("RESUMO PAGAMENTO VALOR BRUTO - ANALÍTICO"),
    .cabecalho = Padrao | Periodo,
    .sql = QStringLiteral("select r.nomeoperacao, o.precounit, o.idordem, c.nome, p.idcolaborador,"
                          " concat(p.idempresacolaborador, '-', p.idcolaborador) as chavecolaborador,"
                          " p.qtdunit, (p.qtdunit * o.precounit) as total, p.data, p.idempresacolaborador") +
           kJuncoesAtivas + kCondicoesAtivas,
    .fim = QStringLiteral(" order by c.nome, p.idempresacolaborador, p.idcolaborador, p.data, p.idproducao"),
    .vazio = kVazio,
    .colunas = {{QStringLiteral("O.S."), "idordem", 18},
                {QStringLiteral("Data"), "data", 22},
                {QStringLiteral("Nome Operação"), "nomeoperacao", 60},
                {QStringLiteral("Quantidade"), "qtdunit", 28, Align::Right, kMascaraQuantidade},
                {QStringLiteral("Valor Unitário"), "precounit", 28, Align::Right, kMascaraPreco},
                {QStringLiteral("Valor Total"), "total", 33, Align::Right, kMascaraDinheiro}},
    .grupos = {{.chave = QStringLiteral("chavecolaborador"),
                .cabecalho = grupoColaborador().cabecalho,
                .rodape = totais(QStringLiteral("Total de Produções/Colaborador:"),
                                 {soma(QStringLiteral("qtdunit")).sob(QStringLiteral("Quantidade")),
                                  soma(QStringLiteral("total")).sob(QStringLiteral("Valor Total"))})}}};

// SD: the distinct (worker, day) pairs of the order under the same choices.
const Relatorio ResumoPgtoOperacao{
    .titulo = QStringLiteral("RESUMO PAGAMENTO VALOR BRUTO - POR OPERAÇÃO"),
    .cabecalho = Padrao | Periodo,
    .sql = QStringLiteral(
               "select p.idordem, r.idoperacao, r.nomeoperacao, sum(p.qtdunit) as qtdade, o.precounit,"
               " sum(p.qtdunit * o.precounit) as total,"
               " count(distinct p.idcolaborador, p.data) as sd") +
           kJuncoesAtivas + kCondicoesAtivas,
    .fim = QStringLiteral(" group by p.idordem, r.nomeoperacao order by p.idordem, r.nomeoperacao"),
    .vazio = kVazio,
    .colunas = {{QStringLiteral("Operação"), "nomeoperacao", 55},
                {QStringLiteral("SD"), "sd", 15, Align::Right, QStringLiteral("0")},
                {QStringLiteral("Quantidade"), "qtdade", 28, Align::Right, kMascaraQuantidade},
                {QStringLiteral("Media Prod."), razao(QStringLiteral("Quantidade"), QStringLiteral("SD")), 25,
                 Align::Right, QStringLiteral("0")},
                {QStringLiteral("Valor Unitário"), "precounit", 30, Align::Right, kMascaraPreco},
                {QStringLiteral("Valor Total"), "total", 36, Align::Right, kMascaraDinheiro}},
    .grupos = {{.chave = QStringLiteral("idordem"),
                .cabecalho = {rotulo(QStringLiteral("O.S:"), 15), campo(QStringLiteral("idordem"), 30)}}},
    .resumo = totais(QStringLiteral("TOTAL DE GERAL:"),
                     {legenda(QStringLiteral("TOTAL")).sob(QStringLiteral("SD")),
                      soma(QStringLiteral("qtdade")).sob(QStringLiteral("Quantidade")),
                      soma(QStringLiteral("total")).sob(QStringLiteral("Valor Total"))})};

// Teams are numbered per company: the key carries the team's company.
const Relatorio ResumoPgtoTurma{
    .titulo = QStringLiteral("RESUMO PAGAMENTO VALOR BRUTO - TURMA"),
    .cabecalho = Padrao | Periodo,
    .sql = QStringLiteral("select t.nome, c.idturma, concat(c.idempresa, '-', c.idturma) as chaveturma,"
                          " r.nomeoperacao, o.precounit, o.idordem, sum(p.qtdunit) as qtdade,"
                          " sum(p.qtdunit * o.precounit) as total") +
           kJuncoesAtivas +
           QStringLiteral(" inner join tbturma t on t.idturma = c.idturma and t.idempresa = c.idempresa") +
           kCondicoesAtivas,
    .fim = QStringLiteral(" group by c.idempresa, c.idturma, r.nomeoperacao"
                          " order by t.nome, c.idempresa, c.idturma, r.nomeoperacao"),
    .vazio = kVazio,
    .colunas = {{QStringLiteral("O.S."), "idordem", 20},
                {QStringLiteral("Nome Operação"), "nomeoperacao", 70},
                {QStringLiteral("Quantidade"), "qtdade", 30, Align::Right, kMascaraQuantidade},
                {QStringLiteral("Valor Unitário"), "precounit", 30, Align::Right, kMascaraPreco},
                {QStringLiteral("Valor Total"), "total", 39, Align::Right, kMascaraDinheiro}},
    .grupos = {{.chave = QStringLiteral("chaveturma"),
                .cabecalho = {rotulo(QStringLiteral("TURMA:"), 20), campo(QStringLiteral("nome"), 100)}}},
    .resumo = totais(QStringLiteral("Total de Produções/Turma"),
                     {soma(QStringLiteral("qtdade")).sob(QStringLiteral("Quantidade")),
                      soma(QStringLiteral("total")).sob(QStringLiteral("Valor Total"))})};

namespace {

// Captions set over pairs of columns by .legendasAcima: a blank span over the first two columns,
// then these over production total and average and over value total and average. That makes six
// columns, as colunasBrutas builds them.
const QString kTracosProducao = QStringLiteral("------------------------ Produção ------------------------");
const QString kTracosValores =
    QStringLiteral("-------------------------- Valores --------------------------");
// Columns shared by the two gross reports: the caller's two leading columns, then production total
// and average, then value total and average. Their field names must match the aliases QTDPROD,
// MEDIAQTDPROD, QTDLUCRO and MEDIAQTDLUCRO of both statements. Production prints as whole numbers
// and value with three decimals, the places the value sums are rounded to.
std::vector<Coluna> colunasBrutas(Coluna primeira, Coluna segunda) {
    return {std::move(primeira),
            std::move(segunda),
            {QStringLiteral("Total"), "QTDPROD", 28, Align::Right, QStringLiteral("0")},
            {QStringLiteral("Media"), "MEDIAQTDPROD", 28, Align::Right, QStringLiteral("0")},
            {QStringLiteral("Total"), "QTDLUCRO", 32, Align::Right, QStringLiteral("0.000")},
            {QStringLiteral("Media"), "MEDIAQTDLUCRO", 32, Align::Right, QStringLiteral("0.000")}};
}

// The production and value columns share their captions: their totals
// stand under the column of their own field.
Totais totaisBrutos(const QString &rotulo) {
    // Plain sums of all four fields, averages included: two orders averaging 10 and 20 print 30
    // under Media. The value-gross report's summary instead divides its totals again.
    return totais(rotulo, {soma(QStringLiteral("QTDPROD")), soma(QStringLiteral("MEDIAQTDPROD")),
                           soma(QStringLiteral("QTDLUCRO")), soma(QStringLiteral("MEDIAQTDLUCRO"))});
}

} // namespace

// SD is the distinct (worker, day) pairs of the order, of any status; the
// averages divide by it (or stand as they are when it is zero). Their sums
// per operation and over the report are plain totals, so a second
// generation of the same form prints the same figures.
const Relatorio ResumoPgtoBrutoAnalitico{
    .titulo = QStringLiteral("RESUMO PAGAMENTO BRUTO TOTAL - ANALÍTICO"),
    .cabecalho = Padrao | Periodo,
    .sql =
        QStringLiteral(
            "select t.*, case when t.SD = 0 then t.QTDPROD else t.QTDPROD / t.SD end as MEDIAQTDPROD,"
            " case when t.SD = 0 then t.QTDLUCRO else t.QTDLUCRO / t.SD end as MEDIAQTDLUCRO from ("
            "select Prod.idordem, Opera.idoperacao, Opera.nomeoperacao,"
            " ROUND(COALESCE(SUM(COALESCE(Prod.qtdunit,0)),0),2) as QTDPROD,"
            " ROUND(COALESCE(SUM(COALESCE(Prod.qtdunit,0) * COALESCE(Ordem.precounit,0)),0),3) as QTDLUCRO,"
            " count(distinct Prod.idcolaborador, Prod.data) as SD") +
        kJuncoesBrutas + kCondicoesBrutas,
    .fim = QStringLiteral(" Group By Prod.IdOrdem) t order by t.idoperacao, t.idordem"),
    .vazio = kVazio,
    .colunas = colunasBrutas({QStringLiteral("O.S."), "idordem", 25},
                             {QStringLiteral("SD"), "SD", 20, Align::Right, QStringLiteral("0")}),
    .legendasAcima = {{QString(), 2}, {kTracosProducao, 2}, {kTracosValores, 2}},
    .grupos = {{.chave = QStringLiteral("idoperacao"),
                .cabecalho = {campo(QStringLiteral("nomeoperacao"), 100)},
                .rodape = totaisBrutos(QStringLiteral("TOTAL DA OPERAÇÃO"))}},
    .resumo = totaisBrutos(QStringLiteral("TOTAL GERAL")),
    .sombreamento = report::Shading::ByRowNumber};

// Each production's quantity is rounded to a whole number before the sum.
// Workers are told apart by their company and number.
const Relatorio ResumoPgtoValorBruto{
    .titulo = QStringLiteral("RESUMO PAGAMENTO VALOR BRUTO TOTAL - ANALÍTICO"),
    .cabecalho = Padrao | Periodo,
    .sql = QStringLiteral(
               "Select Empresa, idempresacolab, IdColaborador, Nome, Count(idproducao) as Dias,"
               " ROUND(COALESCE(SUM(COALESCE(QTDPROD,0)),0),0) as QTDPROD,"
               " ROUND(COALESCE(SUM(COALESCE(QTDPROD,0)) / Count(idproducao),0),0) as MEDIAQTDPROD,"
               " ROUND(COALESCE(SUM(COALESCE(QTDLUCRO,0)),0),3) as QTDLUCRO,"
               " ROUND(COALESCE(SUM(COALESCE(QTDLUCRO,0)) / Count(idproducao),0),3) as MEDIAQTDLUCRO"
               " from (select Prod.idproducao, Prod.idempresa, Empre.nome as Empresa, Prod.idordem,"
               " Opera.idoperacao, Opera.nomeoperacao, Prod.idempresacolaborador as idempresacolab,"
               " Colab.IdColaborador, Colab.Nome,"
               " ROUND(COALESCE(COALESCE(Prod.qtdunit,0),0),0) as QTDPROD,"
               " ROUND(COALESCE(COALESCE(Prod.qtdunit,0) * COALESCE(Ordem.precounit,0),0),3) as QTDLUCRO") +
           kJuncoesBrutas +
           QStringLiteral(" left join tbcolaborador Colab on Prod.idcolaborador = Colab.idcolaborador"
                          " and Prod.idempresacolaborador = Colab.idempresa") +
           kCondicoesBrutas,
    .fim = QStringLiteral(" Group By Prod.IdOrdem, Prod.idproducao, Prod.idcolaborador) tabela"
                          " Group By idempresacolab, IdColaborador Order By idempresacolab, IdColaborador"),
    .vazio = kVazio,
    .colunas = colunasBrutas({QStringLiteral("Colaborador"), "Nome", 49},
                             {QStringLiteral("SD"), "Dias", 20, Align::Right, QStringLiteral("0")}),
    .legendasAcima = {{QString(), 2}, {kTracosProducao, 2}, {kTracosValores, 2}},
    .resumo = totais(QStringLiteral("TOTAL GERAL"),
                     {soma(QStringLiteral("Dias")), soma(QStringLiteral("QTDPROD")),
                      razaoDosTotais(QStringLiteral("QTDPROD"), QStringLiteral("Dias"))
                          .sob(QStringLiteral("MEDIAQTDPROD")),
                      soma(QStringLiteral("QTDLUCRO")),
                      razaoDosTotais(QStringLiteral("QTDLUCRO"), QStringLiteral("Dias"))
                          .sob(QStringLiteral("MEDIAQTDLUCRO"))}),
    .sombreamento = report::Shading::ByRowNumber};

// Looks the variant up in the table below. 4 gives "TFrResumoPgtoBrutoAnalitico"; -1, 6 or any
// number outside 0 to 5 gives an empty string.
QString classeResumoPagto(int opcao) {
    // Built once, at the first call, in variant order.
    static const QString classes[] = {
        QStringLiteral("TFrResumoPgtoSinteticoq"),     QStringLiteral("TFrResumoPgtoAnaliticoq"),
        QStringLiteral("TFrResumoPgtoOpercaoq"),       QStringLiteral("TFrResumoPgtoTurmaq"),
        QStringLiteral("TFrResumoPgtoBrutoAnalitico"), QStringLiteral("TFrResumoPgtoValorBrutoAnalitico")};
    return opcao >= 0 && opcao < 6 ? classes[opcao] : QString();
}

// Each variant's optional conditions, written against the aliases of its own statement: p and c
// for variants 0 to 3, Prod and Opera for 4 and 5. Fields a variant does not use stay empty, which
// TGrupoSelecao::condicao takes as no condition.
CondicoesResumoPagto condicoesResumoPagto(int opcao) {
    // Used by variants 0 and 1, whose statements both alias productions as p.
    const QString colaborador = QStringLiteral(" and p.idcolaborador = :pidcolaborador");
    switch (opcao) {
    case 0:
    case 1:
        return {.colaborador = colaborador};
    // The operation report groups its rows per order, so its condition is the order number.
    case 2:
        return {.ordem = QStringLiteral(" and p.idordem = :pidordem")};
    // c is the worker joined in kJuncoesAtivas, so this matches the worker's own team.
    case 3:
        return {.turma = QStringLiteral(" and c.idturma = :pidturma")};
    // Both gross statements join Opera through kJuncoesBrutas, so one pair of fragments serves
    // them both.
    case 4:
    case 5:
        return {.ordem = QStringLiteral(" and (Prod.idordem = :pidordem)"),
                .operacao = QStringLiteral(" and (Opera.idoperacao = :pidoperacao)")};
    // Outside 0 to 5, every field stays empty.
    default:
        return {};
    }
}

// A choice named "extraEmpresa" whose options, in order, set :pextraempresa to 0 or 1. A
// TGrupoOpcoes built from it shows "Empresa" and "Extra-Empresa" at indexes 0 and 1. Only the
// active statements of variants 0 to 3 carry that parameter.
Filtro filtroExtraEmpresa() {
    return Filtro::escolha(
        QStringLiteral("extraEmpresa"),
        {OpcaoFiltro::parametro(QStringLiteral("empresa"), QStringLiteral("Empresa"),
                                QStringLiteral("pextraempresa"), 0),
         OpcaoFiltro::parametro(QStringLiteral("extra-empresa"), QStringLiteral("Extra-Empresa"),
                                QStringLiteral("pextraempresa"), 1)});
}

} // namespace drav::relatorios

/*
 * Builds the static report catalog and produces a report from named filter values. geraRelatorio
 * converts every given value through its filter, picks the definition a choice names, makes the
 * form, applies the filters inside one read snapshot, opens the query and writes the period into
 * the form before generating. The helpers for the payment-summary and per-team-production families
 * build entries that share the period filters and differ by option number.
 */
#include "reports/CatalogoRelatorios.h"

#include "data/TdmDados.h"
#include "platform/dataset/Transaction.h"
#include "reports/ListagensCadastro.h"
#include "reports/ProducaoTurma.h"
#include "reports/ResumoPagamento.h"

#include <stdexcept>

namespace drav::relatorios {

namespace {

const QString kCadastros = QStringLiteral("Relatórios > Cadastros > ");
const QString kResumoPagto = QStringLiteral("Relatórios > Resumo Pagamento Bruto > ");

// The period, the company filter where the statement has it, and the
// variant's optional choices.
std::vector<Filtro> filtrosResumoPagto(int opcao) {
    std::vector<Filtro> filtros{Filtro::data(QStringLiteral("inicio"), QStringLiteral("pdataini")),
                                Filtro::data(QStringLiteral("fim"), QStringLiteral("pdatafim"))};
    // Options 0 to 3 also take the company filter; 4 and 5 do not.
    if (opcao <= 3)
        filtros.push_back(filtroExtraEmpresa());
    const CondicoesResumoPagto c = condicoesResumoPagto(opcao);
    const Filtro opcionais[] = {
        Filtro::inteiro(QStringLiteral("colaborador"), QStringLiteral("pidcolaborador"), c.colaborador),
        Filtro::inteiro(QStringLiteral("turma"), QStringLiteral("pidturma"), c.turma),
        Filtro::inteiro(QStringLiteral("ordem"), QStringLiteral("pidordem"), c.ordem),
        Filtro::inteiro(QStringLiteral("operacao"), QStringLiteral("pidoperacao"), c.operacao)};
    // An empty condition from condicoesResumoPagto means the variant lacks that filter, so it is
    // left out. Each one kept has a condition, which makes it optional (Filtro::obrigatorio).
    for (const Filtro &f : opcionais)
        if (!f.condicao.isEmpty())
            filtros.push_back(f);
    return filtros;
}

EntradaRelatorio resumoPagto(int opcao, const QString &menu, const Relatorio &definicao) {
    return {.classe = classeResumoPagto(opcao),
            .menu = kResumoPagto + menu,
            .definicao = &definicao,
            .filtros = filtrosResumoPagto(opcao)};
}

// Every value is checked before the form is made: a refused one runs nothing.
QVariantMap valoresDosFiltros(const EntradaRelatorio &entrada, const QVariantMap &filtros) {
    QVariantMap valores;
    // The result keeps the caller's keys, since filtro matches names exactly. An unknown name
    // throws here, and f->valor throws FiltroRecusado on a bad value, so both happen before any
    // form exists.
    for (auto it = filtros.cbegin(); it != filtros.cend(); ++it) {
        const Filtro *f = entrada.filtro(it.key());
        if (!f)
            throw std::invalid_argument("o relatório " + entrada.classe.toStdString() + " não tem o filtro " +
                                        it.key().toStdString());
        valores.insert(f->nome, f->valor(it.value()));
    }
    return valores;
}

void aplicaFiltros(TFormRelatorio &form, const EntradaRelatorio &entrada, const QVariantMap &valores) {
    // Filters not given are skipped, except choices. For a choice, value() yields a null QVariant,
    // and opcaoDe maps null to the default option.
    for (const Filtro &f : entrada.filtros)
        if (valores.contains(f.nome) || f.tipo == TipoFiltro::Escolha)
            f.aplica(form, valores.value(f.nome));
}

void escrevePeriodo(TFormRelatorio &form, const EntradaRelatorio &entrada, const QVariantMap &filtros) {
    QDate inicio, fim;
    for (const Filtro &f : entrada.filtros) {
        // Parameter names are matched case-insensitively. The period is written only when both
        // dates are valid; with either date missing, nothing is written.
        if (f.parametro.compare(QLatin1String("pdataini"), Qt::CaseInsensitive) == 0)
            inicio = filtros.value(f.nome).toDate();
        if (f.parametro.compare(QLatin1String("pdatafim"), Qt::CaseInsensitive) == 0)
            fim = filtros.value(f.nome).toDate();
    }
    if (inicio.isValid() && fim.isValid())
        form.setPeriodo(inicio, fim);
}

// All three filters lack a condition, so period and team are all required.
EntradaRelatorio producaoTurma(int opcao, const QString &menu, const Relatorio &definicao) {
    return {.classe = classeProducaoTurma(opcao),
            .menu = QStringLiteral("Relatórios > Produções > Por Turma > ") + menu,
            .definicao = &definicao,
            .filtros = {Filtro::data(QStringLiteral("inicio"), QStringLiteral("pdataini")),
                        Filtro::data(QStringLiteral("fim"), QStringLiteral("pdatafim")),
                        Filtro::inteiro(QStringLiteral("turma"), QStringLiteral("pidturma"))}};
}

} // namespace

// A given variant overrides the entry's definition, so definicao must be set when none is passed.
// Without a fabrica the default TFormRelatorio is built.
std::unique_ptr<TFormRelatorio> EntradaRelatorio::cria(TdmDados &dados, const Relatorio *variante) const {
    const Relatorio &d = variante ? *variante : *definicao;
    return fabrica ? fabrica(dados, d) : std::make_unique<TFormRelatorio>(dados, d);
}

const Filtro *EntradaRelatorio::filtro(const QString &nome) const {
    for (const Filtro &f : filtros)
        if (f.nome == nome)
            return &f;
    return nullptr;
}

// Each choice filter's selected option, or its default when not given, may name a variant. The
// last choice filter naming one wins; otherwise the entry's own definition is used.
const Relatorio &EntradaRelatorio::definicaoPara(const QVariantMap &valores) const {
    const Relatorio *escolhida = definicao;
    for (const Filtro &f : filtros)
        if (f.tipo == TipoFiltro::Escolha)
            if (const Relatorio *d = f.opcaoDe(valores.value(f.nome)).definicao)
                escolhida = d;
    return *escolhida;
}

// Built once on first call. Pointers into it, such as those returned by entradaRelatorio, stay
// valid for the rest of the program.
const std::vector<EntradaRelatorio> &catalogoRelatorios() {
    static const std::vector<EntradaRelatorio> catalogo{
        {.classe = QStringLiteral("TFrVariedade"),
         .menu = kCadastros + QStringLiteral("Variedades de Café"),
         .definicao = &Variedades,
         .abreDoMenu = true},
        {.classe = QStringLiteral("TFrTurma"),
         .menu = kCadastros + QStringLiteral("Turmas"),
         .definicao = &Turmas,
         .abreDoMenu = true},
        {.classe = QStringLiteral("TFrGleba"),
         .menu = kCadastros + QStringLiteral("Glebas"),
         .definicao = &Glebas,
         .abreDoMenu = true},
        {.classe = QStringLiteral("TFrOperacao"),
         .menu = kCadastros + QStringLiteral("Operações"),
         .definicao = &Operacoes,
         .abreDoMenu = true},
        resumoPagto(0, QStringLiteral("Sintético"), ResumoPgtoSintetico),
        resumoPagto(1, QStringLiteral("Analítico"), ResumoPgtoAnalitico),
        resumoPagto(2, QStringLiteral("Por Operação"), ResumoPgtoOperacao),
        resumoPagto(3, QStringLiteral("Por Turma"), ResumoPgtoTurma),
        resumoPagto(4, QStringLiteral("Analitico Total"), ResumoPgtoBrutoAnalitico),
        resumoPagto(5, QStringLiteral("Valor Bruto Total"), ResumoPgtoValorBruto),
        producaoTurma(1, QStringLiteral("Diário Sintético"), ProducaoDiaria),
        producaoTurma(2, QStringLiteral("Separado Por Ordem de Produção"), OrdemProducao),
        producaoTurma(3, QStringLiteral("Diário Analítico"), ProducaoDiariaAnalitico),
    };
    return catalogo;
}

// Exact, case-sensitive match; the first entry with that screen name is returned.
const EntradaRelatorio *entradaRelatorio(const QString &classe) {
    for (const EntradaRelatorio &e : catalogoRelatorios())
        if (e.classe == classe)
            return &e;
    return nullptr;
}

std::optional<report::Document> geraRelatorio(TdmDados &dados, const EntradaRelatorio &entrada,
                                              const QVariantMap &filtros) {
    // Conversion runs first, so a refused value throws before any form is made or any snapshot is
    // taken.
    const QVariantMap valores = valoresDosFiltros(entrada, filtros);
    const std::unique_ptr<TFormRelatorio> form = entrada.cria(dados, &entrada.definicaoPara(valores));
    const ds::ReadSnapshot instantaneo(dados.ConexaoBD); // every statement of the report, one moment
    // Filters must be applied before abre runs the query. abre returning false is the empty
    // result, which gives nullopt.
    aplicaFiltros(*form, entrada, valores);
    if (!form->abre())
        return std::nullopt;
    // The period is read from the converted values, so a date given as text arrives here as a
    // QDate.
    escrevePeriodo(*form, entrada, valores);
    return form->QuickRep1.generate();
}

} // namespace drav::relatorios

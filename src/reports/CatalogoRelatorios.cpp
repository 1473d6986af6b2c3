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
    std::vector<Filtro> filtros{{QStringLiteral("inicio"), QStringLiteral("pdataini")},
                                {QStringLiteral("fim"), QStringLiteral("pdatafim")}};
    if (opcao <= 3)
        filtros.push_back({QStringLiteral("extraEmpresa"), QStringLiteral("pextraempresa")});
    const CondicoesResumoPagto c = condicoesResumoPagto(opcao);
    const Filtro opcionais[] = {
        {QStringLiteral("colaborador"), QStringLiteral("pidcolaborador"), c.colaborador},
        {QStringLiteral("turma"), QStringLiteral("pidturma"), c.turma},
        {QStringLiteral("ordem"), QStringLiteral("pidordem"), c.ordem},
        {QStringLiteral("operacao"), QStringLiteral("pidoperacao"), c.operacao}};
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

const Filtro *filtroDe(const EntradaRelatorio &entrada, const QString &nome) {
    for (const Filtro &f : entrada.filtros)
        if (f.nome == nome)
            return &f;
    return nullptr;
}

void aplicaFiltros(TFormRelatorio &form, const EntradaRelatorio &entrada, const QVariantMap &filtros) {
    for (auto it = filtros.cbegin(); it != filtros.cend(); ++it) {
        const Filtro *f = filtroDe(entrada, it.key());
        if (!f)
            throw std::invalid_argument("o relatório " + entrada.classe.toStdString() + " não tem o filtro " +
                                        it.key().toStdString());
        if (f->condicao.isEmpty())
            form.QyRelatorio.setParam(f->parametro, it.value());
        else
            form.condicao(f->condicao, f->parametro, it.value());
    }
}

void escrevePeriodo(TFormRelatorio &form, const EntradaRelatorio &entrada, const QVariantMap &filtros) {
    QDate inicio, fim;
    for (const Filtro &f : entrada.filtros) {
        if (f.parametro.compare(QLatin1String("pdataini"), Qt::CaseInsensitive) == 0)
            inicio = filtros.value(f.nome).toDate();
        if (f.parametro.compare(QLatin1String("pdatafim"), Qt::CaseInsensitive) == 0)
            fim = filtros.value(f.nome).toDate();
    }
    if (inicio.isValid() && fim.isValid())
        form.setPeriodo(inicio, fim);
}

EntradaRelatorio producaoTurma(int opcao, const QString &menu, const Relatorio &definicao) {
    return {.classe = classeProducaoTurma(opcao),
            .menu = QStringLiteral("Relatórios > Produções > Por Turma > ") + menu,
            .definicao = &definicao,
            .filtros = {{QStringLiteral("inicio"), QStringLiteral("pdataini")},
                        {QStringLiteral("fim"), QStringLiteral("pdatafim")},
                        {QStringLiteral("turma"), QStringLiteral("pidturma")}}};
}

} // namespace

std::unique_ptr<TFormRelatorio> EntradaRelatorio::cria(TdmDados &dados) const {
    return fabrica ? fabrica(dados) : std::make_unique<TFormRelatorio>(dados, *definicao);
}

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

const EntradaRelatorio *entradaRelatorio(const QString &classe) {
    for (const EntradaRelatorio &e : catalogoRelatorios())
        if (e.classe == classe)
            return &e;
    return nullptr;
}

std::optional<report::Document> geraRelatorio(TdmDados &dados, const EntradaRelatorio &entrada,
                                              const QVariantMap &filtros) {
    const std::unique_ptr<TFormRelatorio> form = entrada.cria(dados);
    const ds::ReadSnapshot instantaneo(dados.ConexaoBD); // every statement of the report, one moment
    aplicaFiltros(*form, entrada, filtros);
    if (!form->abre())
        return std::nullopt;
    escrevePeriodo(*form, entrada, filtros);
    return form->QuickRep1.generate();
}

} // namespace drav::relatorios

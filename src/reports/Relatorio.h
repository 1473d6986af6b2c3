#pragma once
// One report described in one place: title, header, orientation, statement,
// empty message, columns, groups and totals. TFormRelatorio builds the
// report form from it; the catalogue (CatalogoRelatorios.h) ties it to its
// menu entry. Totals stand under the column whose caption they name, so no
// report computes positions in millimetres.
//
//     const Relatorio Turmas{
//         .titulo = "RELAÇÃO DE TURMAS",
//         .sql = "select * from tbturma where idempresa = :pidempresa", .fim = " order by idturma",
//         .vazio = "Não há turma cadastrada!",
//         .colunas = {{"Turma", "idturma", 25, Align::Left, "000000"}, {"Nome", "nome", 70}},
//         .resumo = totais("TOTAL DE TURMAS:", {conta().sob("Nome")})};

#include "platform/report/Report.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class TFormRelatorio;

namespace drav::relatorios {

using report::Align;

// Which standard header the report prints (combine with |).
enum Cabecalho : int {
    SemCabecalho = 0, // block layouts that draw their own
    Padrao = 1,       // title, date and time, page, company line, frame
    Periodo = 2,      // the period line below the company line
};
constexpr int operator|(Cabecalho a, Cabecalho b) {
    return int(a) | int(b);
}

// A small statement reopened for each printed row: its parameters named
// after fields of the row take the row's values (`:idordem`), the session's
// `pidempresa` and `pidsafra` the current company and harvest; the value is
// `campo` of its first row, empty when it has none. It runs again only when
// the row's values for it change.
struct PorLinha {
    QString sql;
    QString campo;
};

// The quotient of two values of the row: each names a column to the left
// (by caption, a look-up's too) or a field of the row. Empty when the
// divisor is zero or empty.
struct Razao {
    QString dividendo, divisor;
};
inline Razao razao(const QString &dividendo, const QString &divisor) {
    return {dividendo, divisor};
}

// What a column prints: a field of the row, a value computed from the row,
// a per-row look-up, or a ratio of two other values.
struct Valor {
    QString campo;
    report::ValueFn calcula;
    std::optional<PorLinha> consulta;
    std::optional<Razao> quociente;

    Valor(const char *nome) : campo(QString::fromUtf8(nome)) {}
    Valor(QString nome) : campo(std::move(nome)) {}
    Valor(PorLinha porLinha) : consulta(std::move(porLinha)) {}
    Valor(Razao r) : quociente(std::move(r)) {}
    template <class F>
    requires std::is_invocable_r_v<QVariant, F, const report::Row &> Valor(F f) : calcula(std::move(f)) {}
};

struct Coluna {
    QString legenda;
    Valor valor;
    double largura = 20;
    Align alinhamento = Align::Left;
    QString mascara;
    bool negrito = false;
};

// A total that stands under a column: sum of a field, count of rows, the
// ratio of two totals of the same line, or a fixed text. A column is named
// by its caption or, where captions repeat, by its field; a sum with no
// column named stands under the column of its own field.
struct Total {
    report::AggregateKind tipo = report::AggregateKind::Sum;
    QString campo;   // empty for a count
    QString coluna;  // the caption or field of the column it stands under
    QString mascara; // empty: the column's
    std::optional<Razao> quociente;
    QString texto;             // a fixed text instead of a value
    bool segundaLinha = false; // below the line's first row

    Total abaixo() const {
        Total t = *this;
        t.segundaLinha = true;
        return t;
    }

    Total sob(const QString &legenda) const {
        Total t = *this;
        t.coluna = legenda;
        return t;
    }
    Total com(const QString &outraMascara) const {
        Total t = *this;
        t.mascara = outraMascara;
        return t;
    }
};
Total soma(const QString &campo);
// Worked out when the line prints, from the totals it names.
Total razaoDosTotais(const QString &colunaDividendo, const QString &colunaDivisor);
Total conta();
// A bold text printed under a column, right-aligned before the figures.
Total legenda(const QString &texto);

// A line of totals: a bold label at the left and the totals under their
// columns.
struct Totais {
    QString rotulo;
    std::vector<Total> valores;
};
inline Totais totais(const QString &rotulo, std::vector<Total> valores) {
    return {rotulo, std::move(valores)};
}

// A piece of a group header line, laid left to right.
struct Parte {
    QString texto;
    QString campo;
    double largura = 0;
    QString mascara;
};
Parte rotulo(const QString &texto, double largura = 25);
Parte campo(const QString &nome, double largura = 80, const QString &mascara = {});

struct Grupo {
    QString chave;                // rows come ordered by it
    std::vector<Parte> cabecalho; // empty: no header line
    std::optional<Totais> rodape; // totals of the group, started again after it
    bool novaPagina = false;
};

struct Relatorio {
    QString titulo; // in capitals
    int cabecalho = Padrao;
    bool paisagem = false;
    QString sql;   // up to the optional conditions
    QString fim;   // the closing grouping and ordering, after the conditions
    QString vazio; // the message for an empty result
    std::vector<Coluna> colunas;
    bool legendas = true; // the band of column captions
    // A row of captions over several columns each, above the column
    // captions ({"", 1}, {"SAFRA 2023", 2}, ...); set by code through
    // TFormRelatorio::legendasAcima when they depend on the choices.
    std::vector<report::SpanCaption> legendasAcima;
    std::vector<Grupo> grupos;
    std::optional<Totais> resumo;
    report::Shading sombreamento = report::Shading::Alternate;
    // For the few odd reports: hooks and extra elements on the built form.
    std::function<void(TFormRelatorio &)> ajusta;
};

} // namespace drav::relatorios

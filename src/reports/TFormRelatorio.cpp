/*
 * Builds one print's report from its definition: the standard page header, column captions over
 * the detail fields, group headers and footers, and a summary of totals, with every value shown
 * through formataValor. A computed column gets its value from a function, from a quotient of two
 * values of the row, or from a per-row look-up (ConsultaLinha) that the form owns. Totals find
 * their column through colunaNomeada, which throws for a caption that is shared or for a column
 * that does not exist. condicao and ordenacao only record what they are given; abre writes the
 * statement, fills its parameters and opens the query, so both must come before it.
 */
#include "reports/TFormRelatorio.h"

#include "data/TdmDados.h"
#include "platform/format/Formats.h"
#include "platform/report/Render.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

using drav::report::Band;
using drav::report::Box;
using drav::report::Element;
using drav::report::Report;
using drav::report::SystemField;

namespace drav::relatorios {

// Height in millimetres of one row of totals; a group footer is this tall, the summary one
// millimetre more for its rule, and a second row of totals adds the same again.
constexpr double kAlturaLinhaTotais = 5;

namespace {

// With the period line the header is 20 + 5 = 25 mm.
constexpr double kAlturaCabecalho = 20; // without the period line
// Also the height of each detail row.
constexpr double kAlturaLinha = 5;
constexpr double kAlturaLegendas = 6;

// A picture of zeros only ("000000", the numbers of the registers): every
// row of a listing goes through it, so it skips FormatFloat's general path.
bool soZeros(const QString &mascara) {
    // An empty mask is not a picture of zeros.
    if (mascara.isEmpty())
        return false;
    for (QChar c : mascara)
        if (c != u'0')
            return false;
    return true;
}

// Written straight into one string: a listing makes one per row.
QString inteiroComZeros(qint64 valor, qsizetype digitos) {
    char algarismos[24];
    // Negating in unsigned arithmetic also covers the lowest qint64, whose magnitude does not fit
    // in a signed value; 24 chars hold its 20 digits.
    const quint64 absoluto = valor < 0 ? 0 - quint64(valor) : quint64(valor);
    const auto fim = std::to_chars(algarismos, algarismos + sizeof algarismos, absoluto).ptr;
    const qsizetype escritos = fim - algarismos;
    // E.g. -42 with a six-zero mask: 2 digits written, 4 zeros, 7 chars, "-000042" (the sign is
    // not counted among the digits); 1234567 with the same mask gets no zeros and keeps all 7
    // digits.
    const qsizetype zeros = std::max<qsizetype>(0, digitos - escritos);
    QString texto((valor < 0 ? 1 : 0) + zeros + escritos, Qt::Uninitialized);
    QChar *saida = texto.data();
    if (valor < 0)
        *saida++ = u'-';
    saida = std::fill_n(saida, zeros, QChar(u'0'));
    for (const char *c = algarismos; c != fim; ++c)
        *saida++ = QLatin1Char(*c);
    return texto;
}

// A caption drawn as dashes around a word ("---- Produção ----") keeps as
// many dashes on each side as let it fit the columns it spans, so that
// neighbouring captions never run into each other: a millimetre is kept
// free at each end.
QString tracosNaLargura(const QString &texto, double largura) {
    // Dashes, a space, text ending in a non-space, a space, dashes; anything else is drawn as
    // given. Static so the pattern is compiled once.
    static const QRegularExpression tracejado(QStringLiteral("^-+ (.*\\S) -+$"));
    const QRegularExpressionMatch partes = tracejado.match(texto);
    if (!partes.hasMatch())
        return texto;
    drav::report::Font fonte;
    fonte.bold = true;
    // The height of a single line at this width, in bold; a candidate fits when wrapping it gives
    // no more than that.
    const double umaLinha = drav::report::wrappedHeight(QStringLiteral("X"), fonte, largura);
    // The first space's index is the count of dashes on the left, and both sides start from it,
    // whatever the right side had. E.g. "---- Produção ----" tries 4, 3, 2, then 1 dash per side.
    const qsizetype ladoEsquerdo = texto.indexOf(u' ');
    for (qsizetype tracos = ladoEsquerdo; tracos > 0; --tracos) {
        const QString lado(tracos, u'-');
        const QString candidato = lado + u' ' + partes.captured(1) + u' ' + lado;
        if (drav::report::wrappedHeight(candidato, fonte, largura) <= umaLinha)
            return candidato;
    }
    // No dashed form fits on one line: the word alone, which may still wrap.
    return partes.captured(1);
}

std::vector<drav::report::SpanCaption>
legendasNaLargura(const std::vector<drav::report::SpanCaption> &legendas,
                  const std::vector<Coluna> &colunas) {
    // Each caption spans `span` columns (at least one) starting where the previous caption ended,
    // and the width is summed only over columns that exist. E.g. spans 2 and 3 over columns of 20,
    // 25, 30, 15 and 15 mm give 45 and 60 mm, so 43 and 58 mm for the dashes.
    std::vector<drav::report::SpanCaption> ajustadas;
    std::size_t primeira = 0;
    for (const drav::report::SpanCaption &l : legendas) {
        double largura = 0;
        for (std::size_t i = primeira; i < primeira + std::size_t(std::max(1, l.span)) && i < colunas.size();
             ++i)
            largura += colunas[i].largura;
        ajustadas.push_back({tracosNaLargura(l.caption, largura - 2), l.span});
        primeira += std::size_t(std::max(1, l.span));
    }
    return ajustadas;
}

} // namespace

// Checked in order: missing or null gives an empty string; text without a mask passes unchanged;
// dates, times and date-times take their default mask when none is given; numbers and integers go
// through FormatFloat or the zero-padded path.
QString formataValor(const QString &mascara, const QVariant &valor) {
    if (!valor.isValid() || valor.isNull())
        return {};
    const int tipo = valor.typeId();
    if (tipo == QMetaType::QString && mascara.isEmpty())
        return qvariant_cast<QString>(valor);
    if (tipo == QMetaType::QDate)
        return FormatDate(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mascara, valor.toDate());
    if (tipo == QMetaType::QTime)
        return FormatTime(mascara.isEmpty() ? QStringLiteral("hh:nn:ss") : mascara, valor.toTime());
    if (tipo == QMetaType::QDateTime)
        return FormatDateTime(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : mascara,
                              valor.toDateTime());
    if (tipo == QMetaType::Double || tipo == QMetaType::Float)
        return FormatFloat(mascara, valor.toDouble());
    // An integer without a mask stays as its plain digits; a zeros-only mask pads it; any other
    // mask formats it as a double.
    if (report::isIntegerType(tipo)) {
        if (mascara.isEmpty())
            return valor.toString();
        if (soZeros(mascara))
            return inteiroComZeros(valor.toLongLong(), mascara.size());
        return FormatFloat(mascara, valor.toDouble());
    }
    // Text that holds a number (a computed decimal) still takes a mask.
    if (!mascara.isEmpty()) {
        bool ok = false;
        const double numero = valor.toString().toDouble(&ok);
        if (ok)
            return FormatFloat(mascara, numero);
    }
    return valor.toString();
}

QString linhaEmpresa(const QString &nomeEmpresa, int safra) {
    return nomeEmpresa + QStringLiteral(" - SAFRA ") + QString::number(safra);
}

QString linhaPeriodo(const QDate &inicial, const QDate &fim) {
    const QString mascara = QStringLiteral("dd/mm/yyyy");
    return QStringLiteral("Período: ") + FormatDate(mascara, inicial) + QStringLiteral(" a ") +
           FormatDate(mascara, fim);
}

CabecalhoPadrao montaCabecalho(Report &r, const QString &titulo, bool comPeriodo) {
    const double kLargura = r.page.contentWidth(); // 190 mm in portrait, 277 mm in landscape
    const double altura = kAlturaCabecalho + (comPeriodo ? kAlturaLinha : 0);
    Band &ph = r.pageHeader.setHeight(altura).setName(QStringLiteral("cabecalho"));
    // The frame stops 1 mm short of the band's bottom. Inside it the title sits at 1.5 mm,
    // date/time and page at 8, the company at 13 and the period at 18.
    ph.frame({0, 0, kLargura, altura - 1});
    CabecalhoPadrao c;
    c.qrTitulo = &ph.label({0, 1.5, kLargura, 6}, titulo.toUpper()).size(12).bold().center();
    ph.system({2, 8, 90, kAlturaLinha}, SystemField::DateTime, QStringLiteral("Data/Hora: "));
    ph.system({kLargura - 70, 8, 68, kAlturaLinha}, SystemField::PageNumber, QStringLiteral("Página: "))
        .right();
    c.qrEmpresa = &ph.label({2, 13, kLargura - 4, kAlturaLinha}, {}).bold();
    if (comPeriodo)
        c.qrPeriodo = &ph.label({2, 18, kLargura - 4, kAlturaLinha}, {});
    return c;
}

std::vector<Element *> montaColunas(Report &r, const std::vector<report::Column> &colunas, double x) {
    r.columnHeader.setHeight(kAlturaLegendas).setName(QStringLiteral("legendas"));
    r.detail.setHeight(kAlturaLinha);
    // One detail element per column that has a value or a field, in column order; the constructor
    // pairs them with the captions in that order.
    std::vector<Element *> campos = r.columns(colunas, x);
    // The rule sits half a millimetre above the caption band's bottom.
    r.columnHeader.rule(kAlturaLegendas - 0.5);
    // Only a default: the constructor then sets the definition's own shading.
    r.detail.setShading(report::Shading::Alternate);
    return campos;
}

Element &totalDinheiro(Band &banda, const Box &caixa, const QString &campo) {
    return banda.sum(caixa, campo).mask(kMascaraDinheiro).right();
}

Total soma(const QString &campo) {
    return {report::AggregateKind::Sum, campo, {}, {}};
}
Total conta() {
    return {report::AggregateKind::Count, {}, {}, {}};
}
// A ratio between two totals already earlier on the same line; montaTotais checks the quotient
// before the kind, so the Sum given here does not matter.
Total razaoDosTotais(const QString &colunaDividendo, const QString &colunaDivisor) {
    return {report::AggregateKind::Sum, {}, {}, {}, Razao{colunaDividendo, colunaDivisor}};
}
// A total that is only a text, right-aligned under its column.
Total legenda(const QString &texto) {
    Total t;
    t.texto = texto;
    return t;
}

Parte rotulo(const QString &texto, double largura) {
    return {texto, {}, largura, {}};
}
Parte campo(const QString &nome, double largura, const QString &mascara) {
    return {{}, nome, largura, mascara};
}

} // namespace drav::relatorios

namespace rel = drav::relatorios;
using rel::kAlturaLinhaTotais;

// A per-row look-up on its own query, reopened only when the row's values for
// its parameters change.
class TFormRelatorio::ConsultaLinha {
public:
    // A read-only query of its own on the main connection, so it never moves the report query's
    // position.
    ConsultaLinha(TdmDados &dados, const rel::PorLinha &porLinha)
        : dados_(dados), consulta_(dados.ConexaoBD, QStringLiteral("QyPorLinha")), fonte_(consulta_),
          campo_(porLinha.campo) {
        consulta_.setReadOnly(true);
        consulta_.setSql(porLinha.sql);
    }

    QVariant valor(const drav::report::Row &linha) {
        // The key is the row's value for each of the statement's parameters, in their order.
        QVariantList chave;
        for (const drav::ds::Parameter &p : consulta_.params())
            chave << valorDoParametro(p.name(), linha);
        // Consecutive rows with the same key reuse the open result; any change, or a first use,
        // closes, refills every parameter and reopens.
        if (!consulta_.isActive() || chave != ultimaChave_) {
            consulta_.close();
            for (qsizetype i = 0; i < chave.size(); ++i)
                consulta_.findParam(consulta_.params()[std::size_t(i)].name())->setValue(chave[i]);
            consulta_.open();
            ultimaChave_ = chave;
        }
        // The first result row's field, or null when the look-up finds nothing.
        return fonte_.first() ? fonte_.value(campo_) : QVariant();
    }

private:
    QVariant valorDoParametro(const QString &nome, const drav::report::Row &linha) const {
        // Session values by name in any letter case; any other parameter takes the row's field of
        // the same name.
        if (nome.compare(QLatin1String("pidempresa"), Qt::CaseInsensitive) == 0)
            return dados_.EmpresaAtual;
        if (nome.compare(QLatin1String("pidsafra"), Qt::CaseInsensitive) == 0)
            return dados_.SafraAtual;
        return linha.value(nome);
    }

    TdmDados &dados_;
    drav::ds::Dataset consulta_;
    drav::report::DatasetSource fonte_;
    QString campo_;
    QVariantList ultimaChave_;
};

// fonte_ reads QyRelatorio, which is declared, and so constructed, before it.
TFormRelatorio::TFormRelatorio(TdmDados &dados, const Definicao &definicao)
    : QyRelatorio(dados.ConexaoBD, QStringLiteral("QyRelatorio")), dados_(dados), vazio_(definicao.vazio),
      sql_(definicao.sql), fim_(definicao.fim), fonte_(QyRelatorio) {
    QyRelatorio.setReadOnly(true);
    // Without a statement none is set, and condicao and ordenacao throw.
    if (!sql_.isEmpty())
        QyRelatorio.setSql(sql_ + fim_);
    QuickRep1.caption = definicao.titulo;
    QuickRep1.formatter = rel::formataValor;
    QuickRep1.setSource(fonte_);
    QuickRep1.setLandscape(definicao.paisagem);
    // With no header, qrTitulo, qrEmpresa and qrPeriodo stay null and setPeriodo does nothing.
    if (definicao.cabecalho != rel::SemCabecalho) {
        const rel::CabecalhoPadrao c =
            rel::montaCabecalho(QuickRep1, definicao.titulo, (definicao.cabecalho & rel::Periodo) != 0);
        qrTitulo = c.qrTitulo;
        qrEmpresa = c.qrEmpresa;
        qrPeriodo = c.qrPeriodo;
        // Written now, so a later change of company leaves this print alone.
        qrEmpresa->setText(rel::linhaEmpresa(dados.NomeEmpresaAtual, dados.SafraAtual));
    }
    std::vector<drav::report::Column> colunasDoRelatorio;
    std::vector<double> posicoes;
    // Starts at 1 mm, the same x given to montaColunas, so each position is the left edge of its
    // detail column.
    double x = 1;
    for (const rel::Coluna &c : definicao.colunas) {
        colunasDoRelatorio.push_back(
            {c.legenda, c.valor.campo, c.largura, c.alinhamento, c.mascara, c.negrito, valorDe(c.valor)});
        posicoes.push_back(x);
        x += c.largura;
    }
    if (!colunasDoRelatorio.empty())
        colunas = rel::montaColunas(QuickRep1, colunasDoRelatorio, 1);
    auto campo = colunas.begin();
    // The iterator moves only for columns with a value or a field, matching the elements
    // montaColunas returned; a repeated caption keeps its last column in the map.
    for (const drav::report::Column &c : colunasDoRelatorio)
        if (c.value || !c.field.isEmpty())
            porLegenda_[c.caption] = *campo++;
    if (!definicao.legendasAcima.empty())
        legendasAcima =
            QuickRep1.spanCaptions(rel::legendasNaLargura(definicao.legendasAcima, definicao.colunas));
    // Captions turned off: the band is given no height, while its elements still exist.
    if (!definicao.legendas)
        QuickRep1.columnHeader.setHeight(0);
    QuickRep1.detail.setShading(definicao.sombreamento);
    // Groups first, then the summary, each with totals placed from the same column positions.
    montaGrupos(definicao, posicoes);
    if (definicao.resumo) {
        QuickRep1.summary.setHeight(kAlturaLinhaTotais + 1).rule(0.5);
        montaTotais(QuickRep1.summary, *definicao.resumo, definicao, posicoes, 1);
    }
    // Runs last, so it can change anything already built.
    if (definicao.ajusta)
        definicao.ajusta(*this);
}

TFormRelatorio::~TFormRelatorio() = default;

// Null for a field of the row (or a caption alone).
drav::report::ValueFn TFormRelatorio::valorDe(const rel::Valor &valor) {
    // A given function wins, then a quotient, then a per-row look-up.
    if (valor.calcula)
        return valor.calcula;
    if (valor.quociente)
        return [this, r = *valor.quociente](const drav::report::Row &linha) {
            return drav::report::quotient(valorNaLinha(r.dividendo, linha), valorNaLinha(r.divisor, linha));
        };
    if (!valor.consulta)
        return {};
    ConsultaLinha *consulta =
        consultas_.emplace_back(std::make_unique<ConsultaLinha>(dados_, *valor.consulta)).get();
    return [consulta](const drav::report::Row &linha) { return consulta->valor(linha); };
}

// A column to the left by its caption, or else a field of the row.
QVariant TFormRelatorio::valorNaLinha(const QString &nome, const drav::report::Row &linha) const {
    const auto coluna = porLegenda_.find(nome);
    // The element's current value: a column already filled for this row gives that row's value.
    return coluna != porLegenda_.end() ? coluna->second->value() : linha.value(nome);
}

void TFormRelatorio::montaGrupos(const Definicao &definicao, const std::vector<double> &posicoes) {
    for (const rel::Grupo &g : definicao.grupos) {
        drav::report::Group &grupo = QuickRep1.group(g.chave);
        grupo.newPage = g.novaPagina;
        double x = 1;
        // A header only gets its height when it has parts.
        if (!g.cabecalho.empty())
            grupo.header.setHeight(kAlturaLinhaTotais + 1);
        // Parts are laid left to right from 1 mm, each its own width, a text or a masked field.
        for (const rel::Parte &p : g.cabecalho) {
            if (p.campo.isEmpty())
                grupo.header.label({x, p.largura}, p.texto).bold();
            else
                grupo.header.field({x, p.largura}, p.campo).mask(p.mascara).bold();
            x += p.largura;
        }
        if (g.rodape) {
            grupo.footer.setHeight(kAlturaLinhaTotais);
            // Footer totals start at the band's top; the summary's start at 1 mm, under its rule.
            montaTotais(grupo.footer, *g.rodape, definicao, posicoes, 0);
        }
    }
}

namespace {

// The column a total names: its caption when no other column shares it,
// else its field.
std::size_t colunaNomeada(const std::vector<rel::Coluna> &colunas, const QString &nome) {
    const auto porLegenda = [&nome](const rel::Coluna &c) { return c.legenda == nome; };
    const auto pelaLegenda = std::find_if(colunas.begin(), colunas.end(), porLegenda);
    // A caption counts only when exactly one column has it; otherwise the name is looked up as a
    // field. E.g. with two columns captioned "Total", naming "Total" throws as a repeated caption,
    // while naming the second column's field finds it.
    if (pelaLegenda != colunas.end() && std::count_if(colunas.begin(), colunas.end(), porLegenda) == 1)
        return std::size_t(pelaLegenda - colunas.begin());
    const auto campo = std::find_if(colunas.begin(), colunas.end(),
                                    [&nome](const rel::Coluna &c) { return c.valor.campo == nome; });
    if (campo != colunas.end())
        return std::size_t(campo - colunas.begin());
    throw std::invalid_argument((pelaLegenda != colunas.end() ? "total sob uma legenda repetida: "
                                                              : "total sob uma coluna que não existe: ") +
                                nome.toStdString());
}

} // namespace

// The label at the left, each total under the column it names; totals
// marked `abaixo` go on a second row under the first.
void TFormRelatorio::montaTotais(drav::report::Band &banda, const rel::Totais &totais,
                                 const Definicao &definicao, const std::vector<double> &posicoes, double y) {
    // First pass: the column of each total (its column name, else its field), whether any total
    // takes a second row, and the leftmost first-row value total, where the label must end.
    std::vector<std::size_t> colunasDosTotais;
    double primeira = QuickRep1.page.contentWidth();
    bool segundaLinha = false;
    for (const rel::Total &t : totais.valores) {
        colunasDosTotais.push_back(colunaNomeada(definicao.colunas, t.coluna.isEmpty() ? t.campo : t.coluna));
        segundaLinha = segundaLinha || t.segundaLinha;
        if (!t.segundaLinha && t.texto.isEmpty()) // a text says what follows it, right-aligned
            primeira = std::min(primeira, posicoes[colunasDosTotais.back()]);
    }
    if (segundaLinha)
        banda.setHeight(banda.height() + kAlturaLinhaTotais);
    if (!totais.rotulo.isEmpty())
        banda.label({1, y, std::max(20.0, primeira - 1), kAlturaLinhaTotais}, totais.rotulo).bold();
    // Filled in list order, so a ratio can only use totals listed before it; a later total under
    // the same column replaces the earlier one.
    std::map<std::size_t, const drav::report::Element *> daLinha; // by the column they stand under
    auto total = [&](const QString &coluna) -> const drav::report::Element & {
        const auto e = daLinha.find(colunaNomeada(definicao.colunas, coluna));
        if (e == daLinha.end())
            throw std::invalid_argument("razão de um total que não está antes na linha: " +
                                        coluna.toStdString());
        return *e->second;
    };
    for (std::size_t i = 0; i < totais.valores.size(); ++i) {
        const rel::Total &t = totais.valores[i];
        const rel::Coluna &c = definicao.colunas[colunasDosTotais[i]];
        // Totals marked for the second row go one totals row lower.
        const double linha = t.segundaLinha ? y + kAlturaLinhaTotais : y;
        const drav::report::Box caixa(posicoes[colunasDosTotais[i]], linha, c.largura, kAlturaLinhaTotais);
        if (!t.texto.isEmpty()) {
            banda.label(caixa, t.texto).right().bold();
            continue;
        }
        const bool conta = t.tipo == drav::report::AggregateKind::Count;
        drav::report::Element &e =
            t.quociente ? banda.derived(caixa, drav::report::ratio(total(t.quociente->dividendo),
                                                                   total(t.quociente->divisor)))
            : conta     ? banda.count(caixa)
                        : banda.aggregate(caixa, t.tipo, t.campo);
        // A count without its own mask gets none rather than the column's (money, for example);
        // other totals fall back to the column's mask.
        e.mask(t.mascara.isEmpty() && !conta ? c.mascara : t.mascara).align(c.alinhamento).bold();
        daLinha[colunasDosTotais[i]] = &e;
    }
}

void TFormRelatorio::condicao(const QString &fragmento, const QString &parametro, const QVariant &valor) {
    if (sql_.isEmpty())
        throw std::logic_error("condição num relatório sem instrução na definição");
    // Kept in order; all are written and filled by each later abre, since the list is never
    // cleared.
    condicoes_.push_back({fragmento, parametro, valor});
}

void TFormRelatorio::ordenacao(const QString &fim) {
    if (sql_.isEmpty())
        throw std::logic_error("ordenação num relatório sem instrução na definição");
    fim_ = fim;
    fimTrocado_ = true;
}

bool TFormRelatorio::abre() {
    QyRelatorio.close();
    // Without conditions or a new closing clause, the statement set in the constructor stays as it
    // is.
    if (!condicoes_.empty() || fimTrocado_) {
        QString texto = sql_;
        for (const Condicao &c : condicoes_)
            texto += c.fragmento;
        QyRelatorio.setSql(texto + fim_);
    }
    if (drav::ds::Parameter *p = QyRelatorio.findParam(QStringLiteral("pidempresa")))
        p->setAsInteger(dados_.EmpresaAtual);
    if (drav::ds::Parameter *p = QyRelatorio.findParam(QStringLiteral("pidsafra")))
        p->setAsInteger(dados_.SafraAtual);
    for (const Condicao &c : condicoes_)
        QyRelatorio.setParam(c.parametro, c.valor);
    QyRelatorio.open();
    return !QyRelatorio.isEmpty();
}

void TFormRelatorio::setPeriodo(const QDate &inicial, const QDate &fim) {
    // Nothing when the header was built without a period line.
    if (qrPeriodo)
        qrPeriodo->setText(drav::relatorios::linhaPeriodo(inicial, fim));
}

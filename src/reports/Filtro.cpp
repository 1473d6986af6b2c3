/*
 * Turns a report filter's value, either command-line text or a typed QVariant, into a checked
 * value, refusing bad input with FiltroRecusado. It then applies that value to a report form in
 * one of four ways: as a plain query parameter, as a condition fragment with its parameter, as an
 * OR group over several names, or through the chosen option's action. Option factories capture
 * what each action needs, and a variant option carries no action because only its definition
 * matters.
 */
#include "reports/Filtro.h"

#include "reports/TFormRelatorio.h"

#include <QDate>
#include <QRegularExpression>

namespace drav::relatorios {

namespace {

[[noreturn]] void recusa(const QString &mensagem) {
    throw FiltroRecusado(mensagem);
}

QDate leData(const QString &nome, const QString &texto) {
    // The regex requires a d/M/yyyy shape with a four-digit year, and fromString then validates
    // the date. For example, "31/02/2024" fits the shape but yields an invalid date, so it is
    // refused. The message quotes the untrimmed input.
    static const QRegularExpression forma(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
    const QString t = texto.trimmed();
    const QDate d = forma.match(t).hasMatch() ? QDate::fromString(t, QStringLiteral("d/M/yyyy")) : QDate();
    if (!d.isValid())
        recusa(QStringLiteral("'%1' não é uma data válida para --%2 (dd/mm/aaaa).").arg(texto, nome));
    return d;
}

qint64 leInteiro(const QString &nome, const QString &texto) {
    static const QRegularExpression forma(QStringLiteral("^[+-]?\\d+$"));
    const QString t = texto.trimmed();
    bool ok = false;
    // ok stays false when the shape fails, and toLongLong also clears it on overflow. A
    // twenty-digit number is therefore refused.
    const qint64 n = forma.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
    if (!ok)
        recusa(QStringLiteral("'%1' não é um número inteiro para --%2.").arg(texto, nome));
    return n;
}

QString leTexto(const QString &nome, const QString &texto) {
    // Whitespace-only text is refused, but a valid value is returned untrimmed.
    if (texto.trimmed().isEmpty())
        recusa(QStringLiteral("Informe um valor para --%1.").arg(nome));
    return texto;
}

void poeParametro(TFormRelatorio &relatorio, const QString &parametro, const QVariant &valor) {
    // When the query has no parameter of that name, nothing is set.
    if (ds::Parameter *p = relatorio.QyRelatorio.findParam(parametro))
        p->setValue(valor);
}

} // namespace

OpcaoFiltro OpcaoFiltro::ordenacao(const QString &nome, const QString &rotulo, const QString &fim) {
    return {nome, rotulo, nullptr, [fim](TFormRelatorio &r) { r.ordenacao(fim); }};
}

OpcaoFiltro OpcaoFiltro::parametro(const QString &nome, const QString &rotulo, const QString &parametro,
                                   const QVariant &valor) {
    return {nome, rotulo, nullptr,
            [parametro, valor](TFormRelatorio &r) { poeParametro(r, parametro, valor); }};
}

OpcaoFiltro OpcaoFiltro::condicao(const QString &nome, const QString &rotulo, const QString &fragmento,
                                  const QString &parametro, const QVariant &valor) {
    return {nome, rotulo, nullptr,
            [fragmento, parametro, valor](TFormRelatorio &r) { r.condicao(fragmento, parametro, valor); }};
}

OpcaoFiltro OpcaoFiltro::variante(const QString &nome, const QString &rotulo, const Relatorio &definicao) {
    return {nome, rotulo, &definicao, {}};
}

Filtro::Filtro(TipoFiltro tipo_, QString nome_, QString parametro_, QString condicao_)
    : nome(std::move(nome_)), parametro(std::move(parametro_)), condicao(std::move(condicao_)), tipo(tipo_) {}

Filtro Filtro::data(const QString &nome, const QString &parametro, const QString &condicao) {
    return {TipoFiltro::Data, nome, parametro, condicao};
}

Filtro Filtro::inteiro(const QString &nome, const QString &parametro, const QString &condicao) {
    return {TipoFiltro::Inteiro, nome, parametro, condicao};
}

Filtro Filtro::texto(const QString &nome, const QString &parametro, const QString &condicao) {
    return {TipoFiltro::Texto, nome, parametro, condicao};
}

Filtro Filtro::textos(const QString &nome, const QString &coluna, const QString &parametro) {
    Filtro f(TipoFiltro::Textos, nome, parametro, {});
    f.coluna = coluna;
    return f;
}

Filtro Filtro::escolha(const QString &nome, std::vector<OpcaoFiltro> opcoes, int padrao) {
    // A choice needs at least one option and a default in range; for example, two options with
    // padrao 2 throw at build time.
    if (opcoes.empty() || padrao < 0 || std::size_t(padrao) >= opcoes.size())
        throw std::logic_error("escolha sem a opção padrão: " + nome.toStdString());
    Filtro f(TipoFiltro::Escolha, nome, {}, {});
    f.opcoes = std::move(opcoes);
    f.padrao = padrao;
    return f;
}

bool Filtro::obrigatorio() const {
    // A filter is required only when it has no condition and is neither a choice nor a list of
    // texts.
    return condicao.isEmpty() && tipo != TipoFiltro::Escolha && tipo != TipoFiltro::Textos;
}

const OpcaoFiltro *Filtro::opcao(const QString &nomeOpcao) const {
    for (const OpcaoFiltro &o : opcoes)
        if (o.nome.compare(nomeOpcao.trimmed(), Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

const OpcaoFiltro &Filtro::opcaoDe(const QVariant &valor) const {
    // A null value (not given) picks the default. An unknown name is refused with a list of every
    // valid option name.
    if (valor.isNull())
        return opcaoPadrao();
    if (const OpcaoFiltro *o = opcao(valor.toString()))
        return *o;
    QStringList nomes;
    for (const OpcaoFiltro &o : opcoes)
        nomes << o.nome;
    recusa(QStringLiteral("'%1' não é uma opção de --%2: use %3.")
               .arg(valor.toString(), nome, nomes.join(QStringLiteral(", "))));
}

QVariant Filtro::valorDoTexto(const QStringList &textos) const {
    // Only Textos accepts zero or several texts; zero gives an empty list, which aplica then
    // skips. Every other type needs exactly one text.
    if (textos.size() != 1 && tipo != TipoFiltro::Textos)
        recusa(QStringLiteral("Informe --%1 uma vez só.").arg(nome));
    switch (tipo) {
    case TipoFiltro::Data:
        return leData(nome, textos.front());
    case TipoFiltro::Inteiro:
        return leInteiro(nome, textos.front());
    case TipoFiltro::Texto:
        return leTexto(nome, textos.front());
    case TipoFiltro::Textos: {
        QStringList nomes;
        for (const QString &t : textos)
            nomes << leTexto(nome, t);
        return nomes;
    }
    case TipoFiltro::Escolha:
        // Returns the option's canonical name, so later opcaoDe calls find it again.
        return opcaoDe(textos.front()).nome;
    }
    return {};
}

QVariant Filtro::valor(const QVariant &dado) const {
    // Strings are parsed like command-line text; any other type must already match the filter's
    // type.
    if (dado.typeId() == QMetaType::QString)
        return valorDoTexto({dado.toString()});
    if (dado.typeId() == QMetaType::QStringList)
        return valorDoTexto(dado.toStringList());
    const auto recusaTipo = [&] {
        recusa(QStringLiteral("'%1' não serve para --%2 (%3).").arg(dado.toString(), nome, formato()));
    };
    switch (tipo) {
    case TipoFiltro::Data:
        if (dado.typeId() != QMetaType::QDate || !dado.toDate().isValid())
            recusaTipo();
        return dado;
    case TipoFiltro::Inteiro: {
        bool ok = false;
        const qint64 n = dado.toLongLong(&ok);
        // Doubles and bools are refused even though they convert, so 3.0 does not become 3.
        if (!ok || dado.typeId() == QMetaType::Double || dado.typeId() == QMetaType::Bool)
            recusaTipo();
        return n;
    }
    case TipoFiltro::Texto:
    case TipoFiltro::Textos:
    // A non-string value for these types falls through to the refusal below.
    case TipoFiltro::Escolha:
        break;
    }
    recusaTipo();
    return {};
}

void Filtro::aplica(TFormRelatorio &relatorio, const QVariant &valor) const {
    switch (tipo) {
    case TipoFiltro::Escolha: {
        const OpcaoFiltro &o = opcaoDe(valor);
        if (o.aplica)
            o.aplica(relatorio);
        return;
    }
    case TipoFiltro::Textos: {
        const QStringList nomes = valor.toStringList();
        if (nomes.isEmpty())
            return;
        // For names A and B, column c and parameter p, the fragment is " and (c = :p1 or c = :p2
        // )". Only the first call passes the fragment; later calls just bind p2, p3 and so on.
        QStringList testes;
        for (qsizetype k = 1; k <= nomes.size(); ++k)
            testes << QStringLiteral("%1 = :%2%3").arg(coluna, parametro).arg(k);
        const QString fragmento =
            QStringLiteral(" and (") + testes.join(QStringLiteral(" or ")) + QStringLiteral(" )");
        for (qsizetype k = 1; k <= nomes.size(); ++k)
            relatorio.condicao(k == 1 ? fragmento : QString(), parametro + QString::number(k),
                               nomes.at(k - 1));
        return;
    }
    case TipoFiltro::Data:
    case TipoFiltro::Inteiro:
    case TipoFiltro::Texto:
        break;
    }
    // With no condition the value fills the query parameter directly; otherwise the condition is
    // added together with its parameter.
    if (condicao.isEmpty())
        relatorio.QyRelatorio.setParam(parametro, valor);
    else
        relatorio.condicao(condicao, parametro, valor);
}

// This is the format hint quoted in refusals; a choice lists its option names joined by '|'.
QString Filtro::formato() const {
    switch (tipo) {
    case TipoFiltro::Data:
        return QStringLiteral("dd/mm/aaaa");
    case TipoFiltro::Inteiro:
        return QStringLiteral("N");
    case TipoFiltro::Texto:
        return QStringLiteral("TEXTO");
    case TipoFiltro::Textos:
        return QStringLiteral("TEXTO ...");
    case TipoFiltro::Escolha: {
        QStringList nomes;
        for (const OpcaoFiltro &o : opcoes)
            nomes << o.nome;
        return nomes.join(u'|');
    }
    }
    return {};
}

} // namespace drav::relatorios

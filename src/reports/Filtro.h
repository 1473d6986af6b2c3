#pragma once
// A choice a report takes, declared once with the kind of value it takes, and
// put into the report form by one routine whoever made it: the filter dialog,
// a batch command line by name, a test.
//
//     Filtro::data("inicio", "pdataini")                                   // required date
//     Filtro::inteiro("turma", "pidturma", " and p.idturma = :pidturma")   // optional id
//     Filtro::texto("fornecedor", "prazaosocial", " and f.razaosocial = :prazaosocial")
//     Filtro::textos("operacao", "r.nomeoperacao", "pnomeoperacao")        // several names, or none
//     Filtro::escolha("ordem", {OpcaoFiltro::ordenacao("nome", "Nome", " order by c.nome"),
//                               OpcaoFiltro::ordenacao("datahora", "Data/Hora", " order by p.data, p.hora")})
//
// Values always reach the statement as parameters. A value of the wrong kind
// (a text for a number, an impossible date, a choice that does not exist) is
// refused with a Portuguese message before anything runs.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <vector>

class TFormRelatorio;

namespace drav::relatorios {

struct Relatorio;

enum class TipoFiltro {
    Data,    // dd/mm/aaaa, a date that exists
    Inteiro, // a whole number (an id)
    Texto,   // a name or code compared as text
    Textos,  // several names, any of which matches
    Escolha, // one of fixed values, by name
};

// A value a filter refuses; what() is the Portuguese message (UTF-8).
class FiltroRecusado : public std::invalid_argument {
public:
    explicit FiltroRecusado(const QString &mensagem)
        : std::invalid_argument(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString &mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// One of the fixed values of a choice: the name a command line gives, the
// text the dialog shows, and what it does to the report: the form of another
// definition (a variant of the statement and layout), and a step on the made
// form (an ordering, a condition, a parameter). Neither: the report as defined.
struct OpcaoFiltro {
    QString nome;
    QString rotulo;
    const Relatorio *definicao = nullptr;
    std::function<void(TFormRelatorio &)> aplica;

    // The statement's closing grouping and ordering in place of the definition's.
    static OpcaoFiltro ordenacao(const QString &nome, const QString &rotulo, const QString &fim);
    // A parameter of the statement takes `valor` (when the statement has it).
    static OpcaoFiltro parametro(const QString &nome, const QString &rotulo, const QString &parametro,
                                 const QVariant &valor);
    // An optional condition, with its parameter's value when it names one.
    static OpcaoFiltro condicao(const QString &nome, const QString &rotulo, const QString &fragmento,
                                const QString &parametro = {}, const QVariant &valor = {});
    // The report of another definition.
    static OpcaoFiltro variante(const QString &nome, const QString &rotulo, const Relatorio &definicao);
};

class Filtro {
public:
    static Filtro data(const QString &nome, const QString &parametro, const QString &condicao = {});
    static Filtro inteiro(const QString &nome, const QString &parametro, const QString &condicao = {});
    static Filtro texto(const QString &nome, const QString &parametro, const QString &condicao = {});
    // " and (<coluna> = :<parametro>1 or <coluna> = :<parametro>2 ... )" for
    // the names given; nothing when none is.
    static Filtro textos(const QString &nome, const QString &coluna, const QString &parametro);
    // `padrao`: the option the dialog starts on, taken when none is given.
    static Filtro escolha(const QString &nome, std::vector<OpcaoFiltro> opcoes, int padrao = 0);

    QString nome;      // the name a command line gives it ("inicio", "turma")
    QString parametro; // the statement's parameter ("pdataini", "pidturma")
    QString condicao;  // an optional condition's fragment (" and p.idturma = :pidturma")
    TipoFiltro tipo = TipoFiltro::Texto;
    QString coluna;                  // Textos: the column compared
    std::vector<OpcaoFiltro> opcoes; // Escolha
    int padrao = 0;                  // Escolha: the index of the default option

    // Required: a value must be given (a parameter without a condition).
    bool obrigatorio() const;
    // The value as the statement takes it, from text typed on a command line
    // (several texts only for Textos) or from a typed value (QDate, number,
    // QStringList, an option's name). Throws FiltroRecusado.
    QVariant valor(const QVariant &dado) const;
    QVariant valorDoTexto(const QStringList &textos) const;
    // The option named `nome` (any letter case); null when there is none.
    const OpcaoFiltro *opcao(const QString &nome) const;
    const OpcaoFiltro &opcaoPadrao() const { return opcoes.at(std::size_t(padrao)); }
    // The option a value chooses (the default for a null value); Escolha only.
    const OpcaoFiltro &opcaoDe(const QVariant &valor) const;
    // Puts a value (as valor() gives it) into the form: the parameter, the
    // condition with its parameter, or the chosen option's step.
    void aplica(TFormRelatorio &relatorio, const QVariant &valor) const;
    // What a command line writes after --nome ("dd/mm/aaaa", "N", "nome|datahora").
    QString formato() const;

private:
    Filtro(TipoFiltro tipo, QString nome, QString parametro, QString condicao);
};

} // namespace drav::relatorios

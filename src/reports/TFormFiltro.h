#pragma once
// The filter dialog every printed report starts from: a header strip, one or
// more periods with two date pickers each, selection groups ("TODOS"/"TODAS"
// or a name chosen through a search), option groups (radio buttons or a
// drop-down list), and "Imprimir" / "Cancelar".
//
// "Imprimir" runs the print sequence; a concrete dialog names its choices
// and makes the report form:
//
//     class TFrFiltroGleba : public TFormFiltro {
//     public:
//         TFrFiltroGleba(TdmDados &dados, QWidget *dono) : TFormFiltro(dados, "Relatório", dono) {
//             adicionaPeriodo("Período");                                  // pdataini, pdatafim
//             adicionaSelecao("Gleba", "TODAS")
//                 ->pesquisaCom([this] { return pesquisaGleba(); })         // a search dialog
//                 .condicao(" and g.idgleba = :pidgleba", "pidgleba");     // only when one is chosen
//         }
//     protected:
//         std::unique_ptr<TFormRelatorio> criaRelatorio() override {
//             return std::make_unique<TFormRelatorio>(dados(), ProducaoPorGleba);
//         }
//     };

#include "reports/Filtro.h"
#include "reports/TFormRelatorio.h"

#include <QDialog>
#include <QGroupBox>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TdmDados;
struct DescricaoPesquisa;

namespace drav::ui {
class DateEdit;
}

// A choice made through a search dialog.
struct Escolha {
    QString nome;
    qint64 id = 0;
};

// A read-only name box showing the choice or "TODOS"/"TODAS", a "..." button
// that runs the search, and the chosen id (shown in a box of its own where
// the report wants it). A double-click on the name goes back to all, unless
// turned off. A choice whose name is empty counts as all.
class TGrupoSelecao : public QGroupBox {
    Q_OBJECT
public:
    // Runs the search; nothing when the user cancelled it.
    using Pesquisa = std::function<std::optional<Escolha>()>;

    TGrupoSelecao(const QString &legenda, const QString &todos, QWidget *parent = nullptr);

    void setPesquisa(Pesquisa pesquisa) { pesquisa_ = std::move(pesquisa); }
    TGrupoSelecao &pesquisaCom(Pesquisa pesquisa) {
        setPesquisa(std::move(pesquisa));
        return *this;
    }
    // A search dialog: the chosen row's `colunaNome` is shown, `colunaId`
    // kept as the id.
    TGrupoSelecao &pesquisaCom(const DescricaoPesquisa &descricao, const QString &colunaId,
                               const QString &colunaNome);
    // The statement's condition while a row is chosen; the id goes into
    // `parametro` as an integer. Applied by TFormFiltro::preparaConsulta.
    TGrupoSelecao &condicao(const QString &fragmento, const QString &parametro);
    // The same with the chosen name as a text parameter (names compared as
    // text: quotes, "%" and backslashes stay what they are).
    TGrupoSelecao &condicaoPorNome(const QString &fragmento, const QString &parametro);
    // The condition of a report's filter, as a batch command line gives it:
    // a text filter takes the chosen name, a whole-number one the id.
    TGrupoSelecao &condicao(const drav::relatorios::Filtro &filtro);
    // The visible id box beside the name.
    TGrupoSelecao &mostraId();
    TGrupoSelecao &voltaATodosComDuploClique(bool sim);
    void aplicaCondicao(TFormRelatorio &relatorio) const;
    // The "..." button: a cancelled search keeps the previous choice.
    void pesquisa();
    void escolhe(const Escolha &escolha);
    // Back to all, with no id.
    void limpa();

    bool todos() const { return !id_.has_value(); }
    std::optional<qint64> id() const { return id_; }
    QString nome() const;

    QLineEdit *edNome;
    QLineEdit *edId = nullptr;
    QToolButton *btPesquisa;

Q_SIGNALS:
    void escolhaFeita();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString todos_;
    std::optional<qint64> id_;
    Pesquisa pesquisa_;
    std::optional<drav::relatorios::Filtro> filtro_;
    bool duploCliqueVoltaATodos_ = true;
};

// A choice among fixed options: radio buttons or a drop-down list. Made from
// a report's choice (Filtro::escolha), it shows the options' texts, starts
// on the default one and puts the chosen one into the report.
class TGrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    enum class Estilo { Radio, Lista };
    TGrupoOpcoes(const QString &legenda, const QStringList &opcoes, Estilo estilo, QWidget *parent = nullptr);
    TGrupoOpcoes(const QString &legenda, const drav::relatorios::Filtro &escolha, Estilo estilo,
                 QWidget *parent = nullptr);

    int indice() const;
    void setIndice(int indice);
    QString texto() const;
    // Made from a choice: the option shown chosen (null otherwise).
    const drav::relatorios::OpcaoFiltro *opcao() const;
    // Made from a choice: the chosen option's step on the report.
    void aplica(TFormRelatorio &relatorio) const;

    QComboBox *lista = nullptr;   // Estilo::Lista
    QList<QRadioButton *> botoes; // Estilo::Radio

private:
    std::optional<drav::relatorios::Filtro> escolha_;
};

// Two date pickers under a caption; the labels and the statement's
// parameters are the caller's.
class TPeriodo : public QGroupBox {
    Q_OBJECT
public:
    struct Opcoes {
        bool verifica = true;      // "Data final menor que data inicial!"
        bool hojeAoMostrar = true; // both pickers := today when the dialog shows
        QString rotuloInicial = QStringLiteral("Inicial");
        QString rotuloFinal = QStringLiteral("Final");
        QString parametroInicial = QStringLiteral("pdataini");
        QString parametroFinal = QStringLiteral("pdatafim");
    };
    TPeriodo(const QString &legenda, Opcoes opcoes, QWidget *parent = nullptr);

    const Opcoes &opcoes() const { return opcoes_; }
    // Sets the dates into the parameters the statement has.
    void aplicaParametros(TFormRelatorio &relatorio) const;

    drav::ui::DateEdit *inicial;
    drav::ui::DateEdit *fim;

private:
    Opcoes opcoes_;
};

class TFormFiltro : public QDialog {
    Q_OBJECT
public:
    TFormFiltro(TdmDados &dados, const QString &titulo, QWidget *parent = nullptr);
    ~TFormFiltro() override;

    // The print sequence: period check, the dialog's own checks, a new report
    // form, its query, the empty message or the modal preview. `BtImprime` is
    // off while it runs and back on however it ends; a failing query shows
    // the database's message.
    void BtImprimeClick();

    TdmDados &dados() const { return dados_; }

    QLabel *lbTitulo;
    QPushButton *BtImprime;
    QPushButton *BtCancela;
    QGroupBox *gbPeriodo = nullptr;
    drav::ui::DateEdit *JvDtPInicial = nullptr;
    drav::ui::DateEdit *JvDtPFinal = nullptr;

protected:
    using OpcoesPeriodo = TPeriodo::Opcoes;
    // The first period's pickers are JvDtPInicial / JvDtPFinal and its dates
    // make the period line.
    TPeriodo *adicionaPeriodo(const QString &legenda, OpcoesPeriodo opcoes);
    TPeriodo *adicionaPeriodo(const QString &legenda) { return adicionaPeriodo(legenda, OpcoesPeriodo{}); }
    TGrupoSelecao *adicionaSelecao(const QString &legenda, const QString &todos = QStringLiteral("TODOS"));
    TGrupoOpcoes *adicionaOpcoes(const QString &legenda, const QStringList &opcoes,
                                 TGrupoOpcoes::Estilo estilo = TGrupoOpcoes::Estilo::Radio);
    // A report's choice among fixed values (the catalogue's Filtro::escolha):
    // its options' texts, its default, and the chosen option applied by
    // preparaConsulta, so the dialog and a batch command line print alike.
    TGrupoOpcoes *adicionaOpcoes(const QString &legenda, const drav::relatorios::Filtro &escolha,
                                 TGrupoOpcoes::Estilo estilo = TGrupoOpcoes::Estilo::Radio);
    // Where concrete dialogs put their other groups (radio groups, ...).
    QVBoxLayout *corpo() const { return corpo_; }

    // The choices a report needs: false after showing the report's message.
    virtual bool escolhasCompletas() { return true; }
    // A new report form for this print (by OpcaoRelatorio or an option).
    virtual std::unique_ptr<TFormRelatorio> criaRelatorio() = 0;
    // Parameters and conditions. By default every period goes into its
    // parameters when the statement has them, every selection group with
    // a condition adds it while a row is chosen, and every option group made
    // from a report's choice applies the chosen option.
    virtual void preparaConsulta(TFormRelatorio &relatorio);
    virtual QString mensagemVazia(const TFormRelatorio &relatorio) const { return relatorio.mensagemVazia(); }
    // Labels that depend on the choices; by default the period line.
    virtual void preencheRotulos(TFormRelatorio &relatorio);

    void showEvent(QShowEvent *event) override;

private:
    bool periodoEmOrdem();
    void imprime();

    TdmDados &dados_;
    QVBoxLayout *corpo_;
    std::vector<TPeriodo *> periodos_;
    std::vector<TGrupoSelecao *> selecoes_;
    std::vector<TGrupoOpcoes *> opcoes_;
};

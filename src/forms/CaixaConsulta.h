#pragma once
// A related row shown by name: a read-only name box and a "..." button that,
// only while the register's row is inserted or edited, opens a described
// search, writes the chosen key into the row and shows the name. The boxes
// always show the related row of the register's current row: empty on a new
// row, the saved one again after Cancelar, the next row's after Excluir or
// Localizar. Extra boxes show more columns of the same row (the state and
// country beside the city).
//
// The names come from the register's own row when its statement joins them
// (a field named like the column), otherwise from one look-up by the key.

#include "forms/DescricaoPesquisa.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;

namespace drav::ui {
class DataSource;
class DbEdit;
} // namespace drav::ui

// A field of the register and the column of the searched table it takes
// (the same name when `coluna` is empty).
struct ChaveConsulta {
    QString campo;
    QString coluna;
    QString daPesquisa() const { return coluna.isEmpty() ? campo : coluna; }
};

class CaixaConsulta : public QWidget {
    Q_OBJECT
public:
    CaixaConsulta(drav::ui::DataSource *fonte, DescricaoPesquisa pesquisa, std::vector<ChaveConsulta> chaves,
                  QString colunaNome, QWidget *parent = nullptr);

    QLineEdit *nome() const { return nome_; }
    QPushButton *botao() const { return botao_; }
    // The register's first key field, shown read-only before the name; null
    // until asked for.
    drav::ui::DbEdit *codigo() const { return codigo_; }
    drav::ui::DbEdit *mostraCodigo();
    // One more read-only box with `coluna` of the related row, for the
    // caller to place.
    QLineEdit *mostraTambem(const QString &coluna);
    // The register's field that holds the name, when it is not named like
    // the column (a worker's `turma` beside its own `nome`).
    void nomeNoCampo(const QString &campo) { campoNome_ = campo; }
    // A box that only shows: read-only and never focused.
    static QLineEdit *caixaDeLeitura(QWidget *dono);
    // The search the button runs, for a screen that adjusts it to a choice
    // of its own (dismissed workers listed or not).
    DescricaoPesquisa &descricao() { return pesquisa_; }

    // The boxes again from the register's current row.
    void atualiza();
    // The "..." button.
    void pesquisa();
    // After every search the button ran, chosen or cancelled, the focus goes
    // to `controle` (the box the user types next).
    CaixaConsulta &focoAposPesquisa(QWidget *controle);

Q_SIGNALS:
    // A row was chosen and written into the register's row.
    void escolhido();
    // The search closed, whether a row was chosen or not (after escolhido()).
    // Not sent when the button does nothing (the row is only browsed).
    void pesquisaEncerrada();

private:
    void limpa();
    void mostra(const QStringList &valores);
    QStringList colunas() const;
    // The register's field of each of colunas().
    QString campoDe(int coluna) const;
    std::optional<QStringList> daLinha() const;
    QStringList consulta(const QVariantList &chaves) const;
    void escreve(const QVariantMap &escolhida);

    drav::ui::DataSource *fonte_;
    DescricaoPesquisa pesquisa_;
    std::vector<ChaveConsulta> chaves_;
    QString colunaNome_;
    QString campoNome_;
    QLineEdit *nome_;
    QPushButton *botao_;
    drav::ui::DbEdit *codigo_ = nullptr;
    std::vector<std::pair<QString, QLineEdit *>> extras_;
    bool escrevendo_ = false;
    // The last look-up by key, and what it found.
    QVariantList chavesConsultadas_;
    QStringList valoresConsultados_;
};

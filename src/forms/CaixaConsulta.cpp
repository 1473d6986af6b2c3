/*
 * Keeps the name boxes in step with the register's data source. A change of current row, a change
 * of state, or a change to a key field calls atualiza. atualiza reads the key fields, takes the
 * names from the row itself when all its fields are there, and otherwise runs one parameterized
 * look-up cached by key. pesquisa writes the chosen row while escrevendo_ holds back the per-field
 * refresh, then refreshes once. Column 0 is the name column, and the extra columns follow in the
 * order they were added.
 */
#include "forms/CaixaConsulta.h"

#include "data/TdmDados.h"
#include "platform/widgets/DataSource.h"
#include "platform/widgets/DbEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ds = drav::ds;
namespace ui = drav::ui;

QLineEdit *CaixaConsulta::caixaDeLeitura(QWidget *dono) {
    auto *caixa = new QLineEdit(dono);
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    return caixa;
}

CaixaConsulta::CaixaConsulta(ui::DataSource *fonte, DescricaoPesquisa pesquisa,
                             std::vector<ChaveConsulta> chaves, QString colunaNome, QWidget *parent)
    : QWidget(parent), fonte_(fonte), pesquisa_(std::move(pesquisa)), chaves_(std::move(chaves)),
      colunaNome_(std::move(colunaNome)), nome_(caixaDeLeitura(this)),
      botao_(new QPushButton(QStringLiteral("..."), this)) {
    botao_->setFixedWidth(28);
    auto *linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(nome_, 1);
    linha->addWidget(botao_);
    connect(botao_, &QPushButton::clicked, this, &CaixaConsulta::pesquisa);
    connect(fonte_, &ui::DataSource::currentChanged, this, &CaixaConsulta::atualiza);
    connect(fonte_, &ui::DataSource::stateChanged, this, &CaixaConsulta::atualiza);
    // Only key fields trigger a refresh, and not while escreve is setting them: with two keys, the
    // first written alone would look up the wrong row.
    connect(fonte_, &ui::DataSource::fieldChanged, this, [this](ds::Field *f) {
        for (const ChaveConsulta &c : chaves_)
            if (!escrevendo_ && f && f->fieldName().compare(c.campo, Qt::CaseInsensitive) == 0)
                atualiza();
    });
}

// Created on the first call and inserted at index 0 of the layout, before the name box; later
// calls return the same edit. It shows the first key, so chaves_ must not be empty.
ui::DbEdit *CaixaConsulta::mostraCodigo() {
    if (codigo_)
        return codigo_;
    codigo_ = new ui::DbEdit(this);
    codigo_->setDataSource(fonte_);
    codigo_->setDataField(chaves_.front().campo);
    codigo_->setDataReadOnly(true);
    codigo_->setFocusPolicy(Qt::NoFocus);
    codigo_->setMaximumWidth(80);
    static_cast<QHBoxLayout *>(layout())->insertWidget(0, codigo_);
    return codigo_;
}

QLineEdit *CaixaConsulta::mostraTambem(const QString &coluna) {
    // Parented to this widget's parent when there is one, because the caller places the box
    // outside this widget's layout.
    QLineEdit *caixa = caixaDeLeitura(parentWidget() ? parentWidget() : this);
    extras_.emplace_back(coluna, caixa);
    chavesConsultadas_.clear(); // one more column to look up
    atualiza();
    return caixa;
}

QStringList CaixaConsulta::colunas() const {
    QStringList todas{colunaNome_};
    for (const auto &[coluna, caixa] : extras_)
        todas << coluna;
    return todas;
}

// Column 0 reads nomeNoCampo's field when one is set: with campoNome_ "turma", the name comes from
// the register's turma field, not from one named like colunaNome_.
QString CaixaConsulta::campoDe(int coluna) const {
    if (coluna == 0 && !campoNome_.isEmpty())
        return campoNome_;
    return colunas().at(coluna);
}

void CaixaConsulta::limpa() {
    mostra({});
}

// QStringList::value gives an empty string past the end, so an empty list clears every box and a
// short list clears the remaining ones.
void CaixaConsulta::mostra(const QStringList &valores) {
    nome_->setText(valores.value(0));
    for (std::size_t i = 0; i < extras_.size(); ++i)
        extras_[i].second->setText(valores.value(int(i) + 1));
}

// The shown columns straight from the register's row, when it has them all.
std::optional<QStringList> CaixaConsulta::daLinha() const {
    const ds::Dataset *cadastro = fonte_->dataset();
    QStringList valores;
    for (int i = 0; i < colunas().size(); ++i) {
        const ds::Field *f = cadastro->findField(campoDe(i));
        if (!f)
            return std::nullopt;
        valores << f->asString();
    }
    return valores;
}

// Parameters chave0, chave1… follow the order of chaves_. empresa is bound only when the statement
// has that parameter, from the search's own company or else the current one. No matching row gives
// an empty list, which mostra shows as empty boxes.
QStringList CaixaConsulta::consulta(const QVariantList &chaves) const {
    const ds::Dataset *cadastro = fonte_->dataset();
    QStringList colunasChave;
    for (const ChaveConsulta &c : chaves_)
        colunasChave << c.daPesquisa();
    ds::Dataset q(cadastro->connection(), QStringLiteral("QyConsultaNome"));
    q.setSql(SqlConsultaNome(pesquisa_.tabela(), colunas(), colunasChave));
    q.setReadOnly(true);
    for (int i = 0; i < chaves.size(); ++i)
        q.setParam(QStringLiteral("chave%1").arg(i), chaves.at(i));
    if (q.findParam(QStringLiteral("empresa")))
        q.setParam(QStringLiteral("empresa"), pesquisa_.empresa.value_or(dmDados->EmpresaAtual));
    q.open();
    QStringList valores;
    if (!q.isEmpty())
        for (int i = 0; i < q.fieldCount(); ++i)
            valores << q.field(i).asString();
    return valores;
}

// No active dataset, no current row, or any null key clears the boxes without a look-up.
void CaixaConsulta::atualiza() {
    const ds::Dataset *cadastro = fonte_->dataset();
    if (!cadastro || !cadastro->isActive() || cadastro->currentIndex() < 0)
        return limpa();
    QVariantList chaves;
    for (const ChaveConsulta &c : chaves_) {
        const ds::Field *f = cadastro->findField(c.campo);
        if (!f || f->isNull())
            return limpa();
        chaves << f->value();
    }
    if (const std::optional<QStringList> valores = daLinha())
        return mostra(*valores);
    // A state change (Alterar, Gravar) keeps the key: no second look-up.
    if (chaves != chavesConsultadas_) {
        valoresConsultados_ = consulta(chaves);
        chavesConsultadas_ = chaves;
    }
    mostra(valoresConsultados_);
}

void CaixaConsulta::escreve(const QVariantMap &escolhida) {
    ds::Dataset *cadastro = fonte_->dataset();
    escrevendo_ = true;
    // The joined columns too, so that the saved row shows its new name.
    const QStringList todas = colunas();
    // Columns the register lacks are skipped. Keys are written under their search column name: a
    // key {campo "idcidade", coluna "id"} takes the chosen row's id.
    for (int i = 0; i < todas.size(); ++i)
        if (ds::Field *f = cadastro->findField(campoDe(i)))
            f->setValue(escolhida.value(todas.at(i)));
    for (const ChaveConsulta &c : chaves_)
        cadastro->fieldByName(c.campo).setValue(escolhida.value(c.daPesquisa()));
    escrevendo_ = false;
}

// Does nothing while the row is only browsed. If writing throws, the flag is reset and the boxes
// are redrawn from the row before the rethrow, and neither signal is sent.
void CaixaConsulta::pesquisa() {
    if (!fonte_->isEditing())
        return;
    const std::optional<QVariantMap> escolhida = pesquisa_.escolhe(window());
    if (!escolhida) {
        Q_EMIT pesquisaEncerrada();
        return;
    }
    try {
        escreve(*escolhida);
    } catch (...) {
        escrevendo_ = false;
        atualiza();
        throw;
    }
    atualiza();
    Q_EMIT escolhido();
    Q_EMIT pesquisaEncerrada();
}

// Returns *this so calls can be chained. The connection ends when either object is destroyed.
CaixaConsulta &CaixaConsulta::focoAposPesquisa(QWidget *controle) {
    connect(this, &CaixaConsulta::pesquisaEncerrada, controle, [controle] { controle->setFocus(); });
    return *this;
}

#pragma once
// The tabs (or panels) of a master-detail register, each over its own data
// source. The form's dataset actions act on the source of the tab shown;
// leaving a tab whose row is being edited first saves it through the form's
// save step, and a refused save keeps that tab, its row and its edit.
//
//   Abas = new AbasCadastro(ActionList1, [this] { ActGravarExecute(); }, Painel);
//   QWidget *turma = Abas->aba("Turma", DtsPadrao);
//   QWidget *membros = Abas->aba("Colaboradores", DtsColaboradores);
//   connect(Abas, &AbasCadastro::entrou, this, [this](int aba) { ...reopen the detail... });

#include <QTabWidget>

#include <functional>
#include <vector>

namespace drav::ui {
class ActionList;
class DataSource;
} // namespace drav::ui

class AbasCadastro : public QTabWidget {
    Q_OBJECT
public:
    AbasCadastro(drav::ui::ActionList *acoes, std::function<void()> grava, QWidget *parent = nullptr);

    // A new tab whose controls use `fonte`; the first tab is the one shown.
    QWidget *aba(const QString &titulo, drav::ui::DataSource *fonte);
    // The tab the actions act on.
    int atual() const { return atual_; }
    drav::ui::DataSource *fonteAtual() const;

Q_SIGNALS:
    // The actions act on the tab entered now.
    void entrou(int aba);

private:
    void muda(int aba);
    void mostraSemRegras(int aba);
    bool gravaPendente(drav::ui::DataSource *fonte);

    drav::ui::ActionList *acoes_;
    std::function<void()> grava_;
    std::vector<drav::ui::DataSource *> fontes_;
    int atual_ = 0;
    bool trocando_ = false;
};

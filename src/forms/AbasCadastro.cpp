#include "forms/AbasCadastro.h"

#include "forms/RotinasForm.h"
#include "platform/SilentAbort.h"
#include "platform/widgets/DataSource.h"

AbasCadastro::AbasCadastro(drav::ui::ActionList *acoes, std::function<void()> grava, QWidget *parent)
    : QTabWidget(parent), acoes_(acoes), grava_(std::move(grava)) {
    connect(this, &QTabWidget::currentChanged, this, &AbasCadastro::muda);
}

QWidget *AbasCadastro::aba(const QString &titulo, drav::ui::DataSource *fonte) {
    auto *pagina = new QWidget(this);
    fontes_.push_back(fonte);
    trocando_ = true; // adding the first tab shows it: no switch yet
    addTab(pagina, titulo);
    trocando_ = false;
    return pagina;
}

drav::ui::DataSource *AbasCadastro::fonteAtual() const {
    return atual_ < int(fontes_.size()) ? fontes_[std::size_t(atual_)] : nullptr;
}

void AbasCadastro::muda(int aba) {
    if (trocando_ || aba == atual_ || aba < 0)
        return;
    if (drav::ui::DataSource *deixada = fonteAtual(); deixada && deixada->isEditing()) {
        // The save runs on its own tab, where its messages point.
        mostraSemRegras(atual_);
        if (!gravaPendente(deixada))
            return;
        mostraSemRegras(aba);
    }
    atual_ = aba;
    if (drav::ui::DataSource *fonte = fonteAtual())
        AtribuiFonteAcoes(fonte, acoes_);
    Q_EMIT entrou(aba);
}

void AbasCadastro::mostraSemRegras(int aba) {
    trocando_ = true;
    setCurrentIndex(aba);
    trocando_ = false;
}

bool AbasCadastro::gravaPendente(drav::ui::DataSource *fonte) {
    // Saved as by "Gravar", so that no posted row waits in an open
    // transaction that a later "Cancelar" would roll back.
    try {
        grava_();
    } catch (const drav::SilentAbort &) {
        // the handler has shown its message; the row stays for correction
    }
    return !fonte->isEditing();
}

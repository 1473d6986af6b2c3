/*
 * Builds a frameless 500 by 350 splash window: a picture that fills it, and a progress bar and a
 * text label that share one 18-pixel strip along the bottom, both hidden until asked for. Each
 * show method first makes the window visible, then repaints and pumps pending events without user
 * input, so the screen updates while the caller keeps the thread busy with database work.
 * escondeProgresso hides the whole window, while escondeLinha hides only the label.
 */
#include "app/TfmSplash.h"

#include "app/Imagens.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

TfmSplash::TfmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fmSplash"));
    setFixedSize(500, 350);
    carregaImagens();
    auto *imagem = new QLabel(this);
    imagem->setGeometry(0, 0, 500, 350);
    imagem->setPixmap(QPixmap(QStringLiteral(":/imagens/splash.png")).scaled(500, 350));
    imagem->setStyleSheet(QStringLiteral("background: #2e6b30;"));

    ProgressBar = new QProgressBar(this);
    // The bar covers y 332 to 350, the same strip that lbLinha uses below, so only one of them is
    // meant to be read at a time.
    ProgressBar->setGeometry(0, 350 - 18, 500, 18);
    ProgressBar->setRange(0, 100);
    ProgressBar->setAlignment(Qt::AlignCenter);
    ProgressBar->setFormat(QStringLiteral("Criando Banco de Dados..."));
    ProgressBar->setStyleSheet(QStringLiteral(
        "QProgressBar { background: silver; border: none; color: white; font-weight: bold; }"
        "QProgressBar::chunk { background: navy; }"));
    ProgressBar->hide();

    lbLinha = new QLabel(this);
    lbLinha->setObjectName(QStringLiteral("lbLinha"));
    lbLinha->setGeometry(0, 350 - 18, 500, 18);
    lbLinha->setAlignment(Qt::AlignCenter);
    lbLinha->setStyleSheet(QStringLiteral("QLabel { background: silver; color: navy; font-weight: bold; }"));
    lbLinha->hide();
    if (QScreen *s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfmSplash::mostraProgresso(int posicao) {
    show();
    ProgressBar->setValue(posicao);
    ProgressBar->show();
    repaint();
    // User input stays queued, so no click or key is handled in the middle of the caller's step.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmSplash::mostraLinha(const QString &texto) {
    show();
    lbLinha->setText(texto);
    lbLinha->show();
    // Raised so the text covers the progress bar if both happen to be shown.
    lbLinha->raise();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmSplash::escondeLinha() {
    lbLinha->hide();
}

void TfmSplash::escondeProgresso() {
    ProgressBar->hide();
    hide();
}

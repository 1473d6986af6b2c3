#pragma once
// The splash window of the start: a picture with a progress bar across its
// bottom, shown only while the database is being created, and in the same
// place a line of text while the database is being brought up to date.

#include <QWidget>

class QLabel;
class QProgressBar;

class TfmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfmSplash(QWidget *parent = nullptr);

    // Shows the bar at `posicao` and repaints at once.
    void mostraProgresso(int posicao);
    void escondeProgresso();
    // Shows `texto` across the bottom and repaints at once.
    void mostraLinha(const QString &texto);
    void escondeLinha();

    QProgressBar *ProgressBar;
    QLabel *lbLinha;
};

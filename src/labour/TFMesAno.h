#pragma once
// The reference month and year of the payroll entries screen, and the date
// its new entries take. Closed only through "OK", once the month and year
// are valid.

#include "labour/Lancamentos.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace drav::ui {
class DateEdit;
}

class TFMesAno : public QDialog {
    Q_OBJECT
public:
    explicit TFMesAno(QWidget *parent = nullptr);

    void BitOkClick();
    // What "OK" accepted; the current month and today until then.
    MesAno mesAno() const { return mesAno_; }
    QDate dataLancamento() const { return data_; }

    QLineEdit *EdtMes;
    QLineEdit *EdtAno;
    drav::ui::DateEdit *DtpData;
    QPushButton *BitOk;

public Q_SLOTS:
    void reject() override {} // no way out but "OK"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::optional<QDate> dataDigitada() const;

    MesAno mesAno_;
    QDate data_;
};

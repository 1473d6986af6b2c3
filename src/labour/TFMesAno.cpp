/*
 * Modal dialog that asks for the reference month and year and the entry date, starting from today,
 * and closes only through OK. OK parses the month and year with leMesAno and the date with
 * dataDigitada, warning and focusing the faulty box when either fails. Only when both succeed are
 * the stored values replaced and the dialog accepted. Escape does nothing because reject is empty,
 * and the window's close event is ignored until the result is Accepted.
 */
#include "labour/TFMesAno.h"

#include "platform/dataset/DatasetError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Application.h"
#include "platform/widgets/DateEdit.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dlg = drav::dlg;

// CustomizeWindowHint with only WindowTitleHint keeps the title bar without requesting a close
// button.
TFMesAno::TFMesAno(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      EdtMes(new QLineEdit(this)), EdtAno(new QLineEdit(this)), DtpData(new drav::ui::DateEdit(this)),
      BitOk(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("FMesAno"));
    setWindowTitle(drav::Application::title());
    const QDate hoje = QDate::currentDate();
    mesAno_ = {hoje.month(), hoje.year()};
    data_ = hoje;
    EdtMes->setMaxLength(2);
    EdtAno->setMaxLength(4);
    // The month is padded to two digits, so 3 is shown as "03".
    EdtMes->setText(QStringLiteral("%1").arg(hoje.month(), 2, 10, QLatin1Char('0')));
    EdtAno->setText(QString::number(hoje.year()));
    DtpData->setDate(hoje);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Mês"), EdtMes);
    campos->addRow(QStringLiteral("Ano"), EdtAno);
    campos->addRow(QStringLiteral("Data de Lançamento"), DtpData);
    auto *coluna = new QVBoxLayout(this);
    coluna->addLayout(campos);
    coluna->addWidget(BitOk, 0, Qt::AlignRight);
    BitOk->setDefault(true);
    connect(BitOk, &QPushButton::clicked, this, &TFMesAno::BitOkClick);
}

std::optional<QDate> TFMesAno::dataDigitada() const {
    try {
        const QDate d = DtpData->date();
        // DateEdit's zero date counts as no date, and a ConversionError raised while reading the
        // box is treated the same way; both give nullopt.
        if (d != drav::ui::DateEdit::zeroDate())
            return d;
    } catch (const drav::ds::ConversionError &) {
    }
    return std::nullopt;
}

void TFMesAno::BitOkClick() {
    const auto escolhido = leMesAno(EdtMes->text(), EdtAno->text());
    if (!escolhido) {
        dlg::aviso(QStringLiteral("Mes ou Ano Errados, Verifique !!!"), dlg::Icon::Warning);
        EdtMes->setFocus();
        return;
    }
    // The entries take this date: none, or no date at all, would date them
    // where no export ever finds them.
    const auto data = dataDigitada();
    if (!data) {
        dlg::aviso(QStringLiteral("Data de Lançamento inválida, Verifique !!!"), dlg::Icon::Warning);
        DtpData->lineEdit()->setFocus();
        return;
    }
    // The values are assigned only after both checks pass, so a failed OK keeps the earlier month,
    // year and date.
    mesAno_ = *escolhido;
    data_ = *data;
    accept();
}

void TFMesAno::closeEvent(QCloseEvent *event) {
    if (result() != Accepted)
        event->ignore();
}

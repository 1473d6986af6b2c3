#pragma once
// The fixed-width payroll file read by the outside payroll system: one
// 80-character line per worker and payroll event, CR LF after each line.
//
//   1-16  worker id, zero-filled to 8 digits, then spaces
//  17-24  payment date ddMMyyyy
//  25-28  payroll event, 4 digits
//  29-34  hours, always "000:00"
//  35-49  reference  000000000000,00
//  50-64  value      000000000000,00
//  65-79  third amount, always zero
//  80     "N"
//
// Amounts are kept in hundredths so that they are summed and written exactly;
// the payroll system has no place for a sign or a fifth event digit, so such
// lines are refused before any file is written.

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace drav::folha {

struct LinhaFolha {
    qint64 matricula = 0;
    qint64 evento = 0;
    qint64 referencia = 0; // hundredths
    qint64 valor = 0;      // hundredths

    bool operator==(const LinhaFolha &) const = default;
};

// A refused export or a file that could not be written; the text is the
// message for the user.
class ErroExportacao : public std::runtime_error {
public:
    explicit ErroExportacao(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString &mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// "Exporta_<team>-<ddMMyyyy>.TXT".
QString nomeArquivoFolha(qint64 turma, const QDate &pagamento);

// Why a line has no place in the layout, naming the worker and the event;
// nothing when it fits.
std::optional<QString> motivoRecusa(const LinhaFolha &linha);

// The 80 characters of a line that fits (see motivoRecusa).
QString formataLinha(const LinhaFolha &linha, const QDate &pagamento);

// Checks every line, then writes them all to `caminho` through a temporary
// file that replaces the old one only when complete. Throws ErroExportacao
// (nothing written) for a refused line or a file that cannot be written.
void gravaArquivoFolha(const QString &caminho, const std::vector<LinhaFolha> &linhas, const QDate &pagamento);

// Exact decimal arithmetic for the amounts read from the server.
namespace valor {
// Millionths of a number read from the server: a decimal text ("-12.345")
// digit by digit; a binary number (how datasets hand over decimal cells) at
// its nearest millionth, which is the exact decimal for the sums of six
// decimals below a billion that the payroll queries return. Null reads as zero.
qint64 emMilionesimos(const QVariant &numero);
// To whole units, halves to the even neighbour (12.5 → 12, 13.5 → 14).
qint64 inteiroParMaisProximo(qint64 milionesimos);
// To hundredths, halves away from zero.
qint64 centesimos(qint64 milionesimos);
} // namespace valor

} // namespace drav::folha

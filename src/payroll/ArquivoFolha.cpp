/*
 * Builds and writes the fixed-width payroll file. motivoRecusa checks each line against the field
 * limits and formataLinha lays it out from padded numbers. gravaArquivoFolha checks every line
 * before writing a single byte. The valor namespace turns server numbers into exact millionths and
 * rounds them to whole units or hundredths.
 */
#include "payroll/ArquivoFolha.h"

#include <QDir>
#include <QSaveFile>
#include <QVariant>

#include <cmath>
#include <cstdlib>

namespace drav::folha {

namespace {

// Each limit is the largest number its field holds: 4 event digits, the 16 columns of the worker
// field, and 14 digits of an amount (12 integer plus 2 decimal).
constexpr qint64 kMaiorEvento = 9999;
constexpr qint64 kMaiorMatricula = 9999999999999999; // 16 digits
constexpr qint64 kMaiorQuantia = 99999999999999;     // 999999999999,99 in hundredths
constexpr int kLarguraLinha = 80;

// The width is a minimum, because arg pads but never cuts. For example, zeros(42, 4) gives "0042",
// while a wider number would push the later columns along. This is why motivoRecusa checks the
// limits first.
QString zeros(qint64 numero, int largura) {
    return QStringLiteral("%1").arg(numero, largura, 10, QLatin1Char('0'));
}

// 12 integer digits, the decimal comma and 2 decimals, whatever the locale.
QString quantia(qint64 centesimos) {
    // For example, 123456 hundredths gives "000000001234,56", which fills 15 columns.
    return zeros(centesimos / 100, 12) + u',' + zeros(centesimos % 100, 2);
}

// Used only in messages. The sign is put in front of the absolute value, so -1505 gives "-15,05".
QString quantiaLegivel(qint64 centesimos) {
    const QString sinal = centesimos < 0 ? QStringLiteral("-") : QString();
    const qint64 absoluto = std::llabs(centesimos);
    return sinal + QString::number(absoluto / 100) + u',' + zeros(absoluto % 100, 2);
}

QString quem(const LinhaFolha &l) {
    return QStringLiteral("O colaborador %1, evento %2,").arg(l.matricula).arg(l.evento);
}

// A negative amount is reported before a too-large one, and a message is returned only when the
// amount does not fit.
std::optional<QString> quantiaRecusada(const LinhaFolha &l, qint64 centesimos, const QString &negativa,
                                       const QString &grande) {
    if (centesimos < 0)
        return QStringLiteral("%1 tem %2 (%3).").arg(quem(l), negativa, quantiaLegivel(centesimos));
    if (centesimos > kMaiorQuantia)
        return QStringLiteral("%1 tem %2 para o arquivo (%3).")
            .arg(quem(l), grande, quantiaLegivel(centesimos));
    return std::nullopt;
}

// The first refused line throws, so a single bad line stops the whole export before the file is
// opened.
void verificaLinhas(const std::vector<LinhaFolha> &linhas) {
    for (const LinhaFolha &l : linhas) {
        if (const auto motivo = motivoRecusa(l))
            throw ErroExportacao(*motivo + QStringLiteral("\rNenhum arquivo foi gravado."));
    }
}

[[noreturn]] void falhaGravacao(const QString &caminho, const QString &razao) {
    throw ErroExportacao(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(caminho), razao));
}

// Rounds halves away from zero. For example, 12350/100 gives quotient 123 and remainder 50, and
// 2·50 ≥ 100, so the result is 124. For -12350 the result is -124. For 12349 the result is 123.
qint64 divideArredondando(qint64 numero, qint64 divisor) {
    const qint64 quociente = numero / divisor;
    const qint64 resto = std::llabs(numero % divisor);
    return 2 * resto >= divisor ? quociente + (numero < 0 ? -1 : 1) : quociente;
}

} // namespace

QString nomeArquivoFolha(qint64 turma, const QDate &pagamento) {
    return QStringLiteral("Exporta_%1-%2.TXT").arg(turma).arg(pagamento.toString(QStringLiteral("ddMMyyyy")));
}

// The checks run in order (worker, event, reference, value) and the first failure is the message
// returned.
std::optional<QString> motivoRecusa(const LinhaFolha &l) {
    if (l.matricula < 0 || l.matricula > kMaiorMatricula)
        return QStringLiteral("%1 tem um número de colaborador que não cabe no arquivo.").arg(quem(l));
    if (l.evento < 0 || l.evento > kMaiorEvento)
        return QStringLiteral("%1 tem um código de evento que não cabe nos 4 dígitos do arquivo.")
            .arg(quem(l));
    if (auto motivo = quantiaRecusada(l, l.referencia, QStringLiteral("referência negativa"),
                                      QStringLiteral("referência grande demais")))
        return motivo;
    return quantiaRecusada(l, l.valor, QStringLiteral("valor negativo"),
                           QStringLiteral("valor grande demais"));
}

// The field widths add up to 16+8+4+6+15+15+15+1 = 80 columns, so any change to a field moves
// every column after it.
QString formataLinha(const LinhaFolha &l, const QDate &pagamento) {
    QString linha;
    linha.reserve(kLarguraLinha);
    // leftJustified pads with spaces up to 16 but does not cut, so a worker id of up to 16 digits
    // fills the field exactly.
    linha += zeros(l.matricula, 8).leftJustified(16, u' ');
    linha += pagamento.toString(QStringLiteral("ddMMyyyy"));
    linha += zeros(l.evento, 4);
    linha += QStringLiteral("000:00");
    linha += quantia(l.referencia);
    linha += quantia(l.valor);
    linha += quantia(0);
    linha += u'N';
    return linha;
}

void gravaArquivoFolha(const QString &caminho, const std::vector<LinhaFolha> &linhas,
                       const QDate &pagamento) {
    verificaLinhas(linhas);
    QByteArray conteudo;
    // Two extra bytes per line are reserved for the CR LF.
    conteudo.reserve(qsizetype(linhas.size()) * (kLarguraLinha + 2));
    for (const LinhaFolha &l : linhas)
        conteudo += formataLinha(l, pagamento).toLatin1() + "\r\n";
    // QSaveFile writes to a temporary file. The target is replaced only by commit, so any failure
    // before that leaves the old file as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        falhaGravacao(caminho, arquivo.errorString());
    if (arquivo.write(conteudo) != conteudo.size())
        falhaGravacao(caminho, arquivo.errorString());
    if (!arquivo.commit())
        falhaGravacao(caminho, arquivo.errorString());
}

namespace valor {

// For example, "-12.345" splits into "12" and "345". The decimals pad to "345000", giving
// 12·1000000 + 345000, which is then negated to -12345000. A text such as "0.1234565" has a
// seventh digit of '5', so 123456 becomes 123457.
qint64 emMilionesimos(const QVariant &numero) {
    if (!numero.isValid() || numero.isNull())
        return 0;
    if (numero.typeId() != QMetaType::QString && numero.typeId() != QMetaType::QByteArray)
        return std::llround(numero.toDouble() * 1e6);
    const QString texto = numero.toString().trimmed();
    const bool negativo = texto.startsWith(u'-');
    const QString digitos = negativo || texto.startsWith(u'+') ? texto.mid(1) : texto;
    const qsizetype ponto = digitos.indexOf(u'.');
    const QString inteiros = ponto < 0 ? digitos : digitos.left(ponto);
    QString decimais = ponto < 0 ? QString() : digitos.mid(ponto + 1);
    // An empty integer part counts as valid, so ".5" reads as 500000 and an empty text reads as 0.
    bool okInteiros = inteiros.isEmpty(), okDecimais = true;
    const qint64 parteInteira = inteiros.isEmpty() ? 0 : inteiros.toLongLong(&okInteiros);
    // Digits beyond the sixth decimal are rounded half away from zero.
    const bool arredondaCima = decimais.size() > 6 && decimais.at(6) >= u'5';
    decimais = decimais.left(6).leftJustified(6, u'0');
    const qint64 parteDecimal = decimais.toLongLong(&okDecimais);
    // A second sign ("--5") reaches toLongLong as "-5", and the negative check catches it.
    if (!okInteiros || !okDecimais || parteInteira < 0 || parteDecimal < 0)
        throw ErroExportacao(QStringLiteral("'%1' não é um número válido.").arg(texto));
    const qint64 absoluto = parteInteira * 1000000 + parteDecimal + (arredondaCima ? 1 : 0);
    return negativo ? -absoluto : absoluto;
}

// Rounds halves to even. For example, 12500000 has quotient 12 and remainder 500000, and 12 is
// even, so the result is 12. 13500000 gives 14, and -13500000 gives -14 because -13 % 2 is
// nonzero.
qint64 inteiroParMaisProximo(qint64 milionesimos) {
    const qint64 quociente = milionesimos / 1000000;
    const qint64 resto = std::llabs(milionesimos % 1000000);
    if (resto < 500000 || (resto == 500000 && quociente % 2 == 0))
        return quociente;
    return quociente + (milionesimos < 0 ? -1 : 1);
}

// One hundredth is 10000 millionths. For example, 4305000 gives 430 remainder 5000, which rounds
// up to 431, so 4.305 becomes 4,31.
qint64 centesimos(qint64 milionesimos) {
    return divideArredondando(milionesimos, 10000);
}

} // namespace valor

} // namespace drav::folha

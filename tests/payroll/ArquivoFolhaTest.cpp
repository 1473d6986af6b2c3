// The payroll file's layout, its exact amounts and the way it is written:
// complete or not at all.

#include "payroll/ArquivoFolha.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace drav::folha;

namespace {

// Payment day, written as 05072010 in both the lines and the file name.
const QDate kPagamento(2010, 7, 5);

// Gives a placeholder text when the file cannot be opened, so a missing file fails the comparisons
// instead of reading as empty.
QByteArray le(const QString &caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<sem arquivo>");
}

// True only when the file opens and every byte is written.
bool escreve(const QString &caminho, const QByteArray &bytes) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && arquivo.write(bytes) == bytes.size();
}

struct CasoLinha {
    LinhaFolha linha;
    const char *esperada;
};

TEST(ArquivoFolha, LinesKeepEveryFieldInItsColumnsWhateverTheLocale) {
    // Each line has 80 characters: matricula in 16, zero-padded to 8 digits when shorter and
    // followed by spaces (123456789 stays as is), the day ddMMyyyy, the event in 4 digits,
    // "000:00", then referencia and valor as 12 digits, a comma and 2 decimals taken from
    // hundredths (300 gives 3,00, 15050 gives 150,50), a third amount that is zero in every case,
    // and a final N.
    const CasoLinha casos[] = {
        {{.matricula = 1234, .evento = 10, .referencia = 300},
         "00001234        050720100010000:00000000000003,00000000000000,00000000000000,00N"},
        {{.matricula = 123456789, .evento = 50, .referencia = 1000, .valor = 3000},
         "123456789       050720100050000:00000000000010,00000000000030,00000000000000,00N"},
        {{.matricula = 1234, .evento = 40, .referencia = 800, .valor = 15050},
         "00001234        050720100040000:00000000000008,00000000000150,50000000000000,00N"},
        {{.matricula = 0, .evento = 0, .referencia = 0, .valor = 5},
         "00000000        050720100000000:00000000000000,00000000000000,05000000000000,00N"},
        {{.matricula = 9999999999999999,
          .evento = 9999,
          .referencia = 99999999999999,
          .valor = 99999999999999},
         "9999999999999999050720109999000:00999999999999,99999999999999,99000000000000,00N"},
    };
    // The same expected text under pt_BR, C and en_US shows that digits and the decimal comma do
    // not follow the default locale.
    for (const QLocale &local : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale::c(),
                                 QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(local);
        for (const CasoLinha &caso : casos) {
            const QString linha = formataLinha(caso.linha, kPagamento);
            EXPECT_EQ(linha, QString::fromLatin1(caso.esperada)) << local.name().toStdString();
            EXPECT_EQ(linha.size(), 80);
            // Every line laid out here, the largest values included, is also accepted by
            // motivoRecusa.
            EXPECT_FALSE(motivoRecusa(caso.linha).has_value());
        }
    }
    // Leaves pt_BR as the default locale for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

TEST(ArquivoFolha, TheNameCarriesTheTeamAndThePaymentDay) {
    // Team number unpadded, then the day ddMMyyyy: team 12 paid on 31 Dec 2011 gives
    // Exporta_12-31122011.TXT.
    EXPECT_EQ(nomeArquivoFolha(3, kPagamento), "Exporta_3-05072010.TXT");
    EXPECT_EQ(nomeArquivoFolha(12, QDate(2011, 12, 31)), "Exporta_12-31122011.TXT");
}

struct CasoRecusa {
    LinhaFolha linha;
    const char *trecho;
};

TEST(ArquivoFolha, LinesWithNoPlaceInTheLayoutAreRefusedNamingWorkerAndEvent) {
    // valor -1 is reported as -0,01 since amounts are hundredths; events outside 0 to 9999 do not
    // fit 4 digits; valor 100000000000000 needs 15 digits where 14 fit.
    const CasoRecusa casos[] = {
        {{.matricula = 1234, .evento = 20, .referencia = 100, .valor = -1}, "valor negativo (-0,01)"},
        {{.matricula = 1234, .evento = 20, .referencia = -200, .valor = 0}, "referência negativa"},
        {{.matricula = 1234, .evento = 10000, .referencia = 100}, "4 dígitos"},
        {{.matricula = 1234, .evento = -1, .referencia = 100}, "4 dígitos"},
        {{.matricula = 1234, .evento = 20, .valor = 100000000000000}, "grande demais"},
        {{.matricula = -5, .evento = 20}, "número de colaborador"},
    };
    for (const CasoRecusa &caso : casos) {
        const auto motivo = motivoRecusa(caso.linha);
        ASSERT_TRUE(motivo.has_value()) << caso.trecho;
        EXPECT_TRUE(motivo->contains(QString::fromUtf8(caso.trecho))) << motivo->toStdString();
        // Every reason also names the line's worker and event, so the bad line can be found.
        EXPECT_TRUE(motivo->contains(
            QStringLiteral("colaborador %1, evento %2").arg(caso.linha.matricula).arg(caso.linha.evento)))
            << motivo->toStdString();
    }
}

TEST(ArquivoFolha, TheFileIsWrittenWithCrLfAndReplacesTheOldOne) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Exporta_3-05072010.TXT"));
    // The old file is longer than the new one, so leftover bytes would show if it were not
    // replaced whole.
    ASSERT_TRUE(escreve(caminho, "linha antiga muito mais longa que o novo arquivo\r\n\r\n\r\n\r\n\r\n\r\n"));
    const std::vector<LinhaFolha> linhas{{.matricula = 1, .evento = 2, .referencia = 300},
                                         {.matricula = 4, .evento = 5, .referencia = 600, .valor = 700}};
    gravaArquivoFolha(caminho, linhas, kPagamento);
    const QByteArray esperado = formataLinha(linhas[0], kPagamento).toLatin1() + "\r\n" +
                                formataLinha(linhas[1], kPagamento).toLatin1() + "\r\n";
    EXPECT_EQ(le(caminho), esperado);
    // Only the final file is in the folder: no temporary file is left.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("Exporta_3-05072010.TXT")});
}

TEST(ArquivoFolha, ARefusedLineLeavesTheOldFileAsItWas) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Exporta_3-05072010.TXT"));
    ASSERT_TRUE(escreve(caminho, "arquivo anterior\r\n"));
    const std::vector<LinhaFolha> linhas{{.matricula = 1, .evento = 2, .referencia = 300},
                                         {.matricula = 4, .evento = 12345, .referencia = 600}};
    try {
        gravaArquivoFolha(caminho, linhas, kPagamento);
        FAIL() << "the event of five digits was written";
    } catch (const ErroExportacao &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("colaborador 4, evento 12345"))) << e.what();
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Nenhum arquivo foi gravado"))) << e.what();
    }
    // The old file keeps its contents and no other file appears.
    EXPECT_EQ(le(caminho), "arquivo anterior\r\n");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
}

TEST(ArquivoFolha, AFileThatCannotBeWrittenIsReportedWithItsPathAndReason) {
    QTemporaryDir pasta;
    const QString semPasta = pasta.filePath(QStringLiteral("nao-existe/Exporta_3-05072010.TXT"));
    // A folder in the way of the final name: the temporary file is written
    // but cannot take its place.
    const QString ocupado = pasta.filePath(QStringLiteral("Exporta_4-05072010.TXT"));
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("Exporta_4-05072010.TXT")));
    // Two failures: a folder that does not exist, and a folder occupying the final name.
    for (const QString &caminho : {semPasta, ocupado}) {
        try {
            gravaArquivoFolha(caminho, {{.matricula = 1, .evento = 2}}, kPagamento);
            FAIL() << caminho.toStdString();
        } catch (const ErroExportacao &e) {
            // The message starts with the path in native separators and, being longer than that
            // prefix, goes on to give a reason.
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: ")
                                                    .arg(QDir::toNativeSeparators(caminho))))
                << e.what();
            EXPECT_GT(e.mensagem().size(),
                      QStringLiteral("Não foi possível gravar o arquivo %1: ").arg(caminho).size());
        }
    }
    // The folder in the way is left standing, and no file, temporary or final, remains.
    EXPECT_TRUE(QFileInfo(ocupado).isDir());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{}) << "no temporary file left behind";
}

struct CasoNumero {
    QVariant numero;
    qint64 milionesimos;
};

TEST(ArquivoFolha, DecimalTextsAreReadExactly) {
    // Texts are read digit by digit into millionths: "0.0000005" rounds to 1, a null QVariant
    // gives 0, an integer is multiplied by a million, and a double is taken to its nearest
    // millionth.
    const CasoNumero casos[] = {
        {QStringLiteral("4.305000"), 4305000},
        {QStringLiteral("12.50"), 12500000},
        {QStringLiteral("-0.005"), -5000},
        {QStringLiteral("7"), 7000000},
        {QStringLiteral("0.0000005"), 1},
        {QStringLiteral("123456789012.123456"), 123456789012123456},
        {QVariant(), 0},
        {QVariant(150.5), 150500000},
        // Datasets hand decimal cells over as doubles: the nearest millionth is the exact decimal.
        {QVariant(4.305), 4305000},
        {QVariant(-16.875), -16875000},
        {QVariant(0.000001), 1},
        {QVariant(999999999.999999), 999999999999999},
        {QVariant(qint64(3)), 3000000},
    };
    for (const CasoNumero &caso : casos)
        EXPECT_EQ(valor::emMilionesimos(caso.numero), caso.milionesimos)
            << caso.numero.toString().toStdString();
    // Text with a decimal comma or with letters throws ErroExportacao instead of being read as
    // some number.
    EXPECT_THROW(valor::emMilionesimos(QStringLiteral("12,5")), ErroExportacao);
    EXPECT_THROW(valor::emMilionesimos(QStringLiteral("abc")), ErroExportacao);
}

TEST(ArquivoFolha, QuantitiesRoundHalvesToEvenAndValuesHalvesAwayFromZero) {
    // Halves go to the even integer: 12.5 gives 12, 13.5 gives 14, -2.5 gives -2, -3.5 gives -4;
    // anything off a half rounds to the nearest.
    const std::pair<qint64, qint64> inteiros[] = {{12500000, 12}, {13500000, 14}, {12500001, 13},
                                                  {12499999, 12}, {500000, 0},    {1500000, 2},
                                                  {-2500000, -2}, {-3500000, -4}};
    for (const auto &[milionesimos, esperado] : inteiros)
        EXPECT_EQ(valor::inteiroParMaisProximo(milionesimos), esperado) << milionesimos;
    // Hundredths round halves away from zero: 4.305 gives 431, 16.875 gives 1688, -0.005 gives -1,
    // while 0.004999 gives 0.
    const std::pair<qint64, qint64> centavos[] = {{4305000, 431}, {4304999, 430}, {16875000, 1688},
                                                  {4375000, 438}, {-5000, -1},    {4999, 0}};
    for (const auto &[milionesimos, esperado] : centavos)
        EXPECT_EQ(valor::centesimos(milionesimos), esperado) << milionesimos;
}

} // namespace

// Two real dravtolvera-lote processes importing the same 20,000-line file at
// the same moment, as two scheduled runs (or two offices) may: every line is
// stored once, and each run's summary says what it stored and what it found
// stored.

#include "ColetaFixture.h"
#include "LoteFixture.h"

#include "data/VezDeGravar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using namespace drav;
using namespace drav::test;

namespace {

class LoteConcorrencia : public ColetaTest {
protected:
    void SetUp() override {
        ColetaTest::SetUp();
        if (IsSkipped())
            return;
        ini = gravaIni(pasta.path(), database->name());
        conn().execute(
            QStringLiteral("INSERT INTO tbsafra (idsafra, descricao, idempresa) VALUES (2024, 'B', 1)"));
    }
    // `linhas` productions of JOSE and MARIA on 06/05/2024, one second apart.
    QString arquivoProdutividade(int linhas) {
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("PRODUTIVIDADE.TXT"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < linhas; ++i) {
            const QByteArray hora = QTime(0, 0).addSecs(i).toString(QStringLiteral("hh:mm:ss")).toLatin1();
            f.write(linhaProdutividade("20240506", hora.constData(), i % 2 ? "C0FFE" : "A1B2C",
                                       i % 2 ? 44 : 12, 1 + i % 50)
                        .toLatin1() +
                    "\r\n");
        }
        return caminho;
    }
    // Sessions of this test's database waiting for a row lock.
    qint64 esperando() {
        return conn()
            .query(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = :db AND ") +
                       waitingForALock(),
                   {{QStringLiteral("db"), database->name()}})
            .integer(0, 0);
    }

    QTemporaryDir pasta;
    QString ini;
};

TEST_F(LoteConcorrencia, TwoProcessesImportingTheSameFileStoreEachLineOnce) {
    constexpr int kLinhas = 20000;
    const QString arquivo = arquivoProdutividade(kLinhas);

    // Another office holds the company's turn while both runs start, so
    // that they meet for sure; then it lets go.
    auto escritorio = database->openConnection();
    ds::TransactionGuard segura(*escritorio);
    ds::serialize(*escritorio, data::vezDaEmpresa(1));

    QProcess processos[2];
    for (QProcess &p : processos) {
        p.start(QStringLiteral(DRAVTOLVERA_LOTE),
                {"--ini", ini, "--empresa", "1", "--safra", "2024", "importa-produtividade", arquivo});
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    QElapsedTimer t;
    t.start();
    while (esperando() < 2 && t.elapsed() < 120000)
        QThread::msleep(50);
    EXPECT_EQ(esperando(), 2) << "both runs wait for the company's turn";
    segura.rollback();

    QStringList resumos;
    for (QProcess &p : processos) {
        ASSERT_TRUE(p.waitForFinished(300000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        resumos << QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    resumos.sort(); // "20000 linha(s) lida(s), 0 gravada(s)" before "..., 20000 gravada(s)"
    EXPECT_EQ(
        resumos,
        QStringList({QStringLiteral("Processo concluído! 20000 linha(s) lida(s), 0 gravada(s), 20000 já "
                                    "gravada(s), 0 button(s) não cadastrado(s)."),
                     QStringLiteral("Processo concluído! 20000 linha(s) lida(s), 20000 gravada(s), 0 já "
                                    "gravada(s), 0 button(s) não cadastrado(s).")}));
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbproducao")), kLinhas);
    EXPECT_EQ(
        conta(QStringLiteral("select count(*) from (select 1 from tbproducao group by idcolaborador, data, "
                             "hora, qtdunit, idordem having count(*) > 1) d")),
        0);
}

} // namespace

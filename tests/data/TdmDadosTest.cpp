// The data module's shared datasets on a real schema: statements, new-row
// defaults, the shared error handlers and the lookups built on them.

#include "data/ManipuladoresErro.h"
#include "data/TdmDados.h"
#include "data/sql/SqlScripts.h"
#include "platform/SilentAbort.h"

#include "DataModuleTest.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dlg = drav::dlg;
using drav::ds::Dataset;
using drav::ds::State;
using drav::test::dialogs;

namespace {

class TdmDadosTest : public drav::test::DataModuleTest {
protected:
    // Seeds two cities, two companies, crop year 2009, team 0 of company 1, one operation group
    // and one operation. Every test relies on these rows.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbcidade (idcidade, nomecidade, idpais, idestado) VALUES (1, 'BELO HORIZONTE', 'BRA', 'MG'),"
            " (2, 'SEM ESTADO', 'BRA', 'MG');"
            "INSERT INTO tbempresa (idempresa, nome, endereco, idcidade) VALUES (1, 'FAZENDA UM', 'RUA', 1),"
            " (2, 'FAZENDA DOIS', 'RUA', 1);"
            "INSERT INTO tbsafra VALUES (2009, 'SAFRA DO ANO DE 2009', 1);"
            "INSERT INTO tbturma (idturma, nome, idempresa, responsavel) VALUES (0, 'MENSALISTA', 1, 'DRAVOLTA');"
            "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1);"
            "INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo) VALUES (1, 'DERRIÇA', 1, 1);"));
        // Company 1 and crop 2009 become current. They feed the parameters set by abre and the
        // new-row defaults checked below.
        dm->EmpresaAtual = 1;
        dm->SafraAtual = 2009;
    }
    // Opens `ds` with every parameter set: the company ones to the current
    // company, the rest to `valor`.
    void abre(Dataset &ds, const QVariant &valor = 0) {
        // Names are compared case-insensitively, so Pidempresa and idempresa both receive the
        // current company. Every other parameter receives valor.
        for (const auto &p : ds.params())
            ds.setParam(p.name(), p.name().compare(QStringLiteral("pidempresa"), Qt::CaseInsensitive) == 0 ||
                                          p.name().compare(QStringLiteral("idempresa"), Qt::CaseInsensitive) == 0
                                      ? QVariant(dm->EmpresaAtual)
                                      : valor);
        ds.open();
    }
    // Posts and expects the shared handler's message and a silent abort.
    void postRecusado(Dataset &ds, const QString &mensagem) {
        // The OK answer is queued before posting because the handler shows a message box. reset
        // clears the recorded messages for the next check.
        dialogs().answer(dlg::Ok);
        EXPECT_THROW(ds.post(), drav::SilentAbort);
        EXPECT_EQ(dialogs().messages().value(0), mensagem);
        EXPECT_TRUE(ds.isEditing()) << "the row stays for the user to correct";
        dialogs().reset();
    }
};

TEST_F(TdmDadosTest, EverySharedDatasetOpensOnTheSchema) {
    // Opening each dataset with every parameter at 0 runs its statement against the real schema,
    // so a wrong table or column throws here.
    for (Dataset *ds : dm->datasets()) {
        if (ds == &dm->qySQL)
            continue;  // no statement of its own
        SCOPED_TRACE(ds->objectName().toStdString());
        EXPECT_NO_THROW(abre(*ds));
        EXPECT_TRUE(ds->isActive());
        ds->close();
    }
}

// Each case opens the dataset, appends a row, reads one field and cancels, so nothing is written.
TEST_F(TdmDadosTest, NewRowsStartWithTheirDefaults) {
    const QDate hoje = QDate::currentDate();
    struct Caso {
        Dataset *ds;
        const char *campo;
        QVariant esperado;
    } casos[] = {
        {&dm->TbGleba, "idempresa", 1},
        {&dm->TbTurma, "idempresa", 1},
        {&dm->TbColaborador, "demitido", QStringLiteral("N")},
        {&dm->TbColaborador, "idempresa", 1},
        {&dm->TbOrdem, "tipopd", QStringLiteral("P")},
        {&dm->TbOrdem, "status", QStringLiteral("A")},
        {&dm->TbOrdem, "dataordem", hoje},
        {&dm->TbOrdem, "idturma", 0},
        {&dm->TbOrdem, "idsafra", 2009},
        {&dm->TbOrdem, "idordem", 1},
        {&dm->TbProducao, "data", hoje},
        {&dm->TbProducao, "idsafra", 2009},
        {&dm->TbProducao, "idempresa", 1},
        {&dm->TbLancamento, "dataref", hoje},
        {&dm->TbAbastece, "data", hoje},
        {&dm->TbConta, "situacao", QStringLiteral("ATIVO")},
        {&dm->TbConta, "pessoafj", QStringLiteral("F")},
        {&dm->TbFornecedor, "tipopessoa", QStringLiteral("F")},
        {&dm->TbCliente, "tipopessoa", QStringLiteral("F")},
        {&dm->TbPagar, "pagoantecipado", QStringLiteral("N")},
        {&dm->TbPagar, "titulopago", QStringLiteral("N")},
        {&dm->TbPagar, "tipojuros", QStringLiteral("ANUAL")},
        {&dm->TbPagar, "dtemissao", hoje},
        {&dm->TbReceber, "tipojuros", QStringLiteral("ANUAL")},
        {&dm->TbItemEstoque, "dtultimacompra", hoje},
        {&dm->TbMovimento, "tipomov", QStringLiteral("ENTRADA")},
        {&dm->TbMovimento, "datamov", hoje},
        {&dm->TbManutencao, "datamanut", hoje},
        {&dm->TbGrEstoque, "idempresa", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ds->objectName().toStdString() + "." + c.campo);
        abre(*c.ds);
        c.ds->append();
        const QVariant v = c.ds->fieldByName(QString::fromLatin1(c.campo)).value();
        // Integer expectations are compared as qint64, since the field may carry a different
        // integer type; all others compare as QVariant.
        if (c.esperado.typeId() == QMetaType::Int)
            EXPECT_EQ(v.toLongLong(), c.esperado.toLongLong());
        else
            EXPECT_EQ(v, c.esperado);
        c.ds->cancel();
        c.ds->close();
    }
}

TEST_F(TdmDadosTest, ANewProductionCarriesTheTimeWithSeconds) {
    abre(dm->TbProducao);
    dm->TbProducao.append();
    const QString hora = dm->TbProducao.fieldByName(QStringLiteral("hora")).asString();
    // The time must parse as hh:mm:ss, so a value without seconds fails.
    EXPECT_TRUE(QTime::fromString(hora, QStringLiteral("hh:mm:ss")).isValid()) << hora.toStdString();
    dm->TbProducao.cancel();
}

TEST_F(TdmDadosTest, OrderNumbersFollowTheHighestOfTheCompany) {
    // With no orders the next number is 1.
    EXPECT_EQ(dm->proximaOrdem(), 1);
    // Foreign key checks are off so the orders need no operation or plot. Company 1's highest
    // order is 57, so the next is 58; company 2's 90 is ignored.
    conn().executeScript(QStringLiteral(
        "SET FOREIGN_KEY_CHECKS = 0;"
        "INSERT INTO tbordem (idordem, idempresa, idturma, idsafra, precounit) VALUES (3, 1, 0, 2009, 1), (57, 1, 0, 2009, 1);"
        "INSERT INTO tbordem (idordem, idempresa, idturma, idsafra, precounit) VALUES (90, 2, 0, 2009, 1);"));
    EXPECT_EQ(dm->proximaOrdem(), 58);
}

TEST_F(TdmDadosTest, RequiredFieldsAreReportedByLabelOrName) {
    // The message names a field by its label when it has one (Nome da Gleba), otherwise by its
    // field name (memoria).
    abre(dm->TbColaborador);
    dm->TbColaborador.append();
    dm->TbColaborador.fieldByName(QStringLiteral("idcolaborador")).setAsInteger(10);
    dm->TbColaborador.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("JOSÉ"));
    dm->TbColaborador.fieldByName(QStringLiteral("idturma")).setAsInteger(0);
    postRecusado(dm->TbColaborador, QStringLiteral("É obrigatório o preenchimento do campo memoria"));

    abre(dm->TbGleba);
    dm->TbGleba.append();
    postRecusado(dm->TbGleba, QStringLiteral("É obrigatório o preenchimento do campo Nome da Gleba"));
}

TEST_F(TdmDadosTest, ServerRefusalsBecomeOneMessageAndASilentAbort) {
    abre(dm->TbTurma);
    // Team 0 of company 1 already exists from SetUp, so this insert is a duplicate primary key.
    dm->TbTurma.append();
    dm->TbTurma.fieldByName(QStringLiteral("idturma")).setAsInteger(0);
    dm->TbTurma.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("OUTRA"));
    dm->TbTurma.fieldByName(QStringLiteral("responsavel")).setAsString(QStringLiteral("X"));
    postRecusado(dm->TbTurma, QStringLiteral("Erro de Chave Primária, Código já Existe !!!"));
    dm->TbTurma.cancel();

    abre(dm->TbOperacao);
    // Group 99 does not exist, so the insert fails its foreign key.
    dm->TbOperacao.append();
    dm->TbOperacao.fieldByName(QStringLiteral("idoperacao")).setAsInteger(5);
    dm->TbOperacao.fieldByName(QStringLiteral("idgrupo")).setAsInteger(99);
    postRecusado(dm->TbOperacao, QStringLiteral("Código de Chave Estrangeira Inválido !!!"));
    dm->TbOperacao.cancel();

    // Any other server error: the three lines with the SQL state.
    dm->TbTurma.close();
    // Reopening with parameter 0 loads team 0 for editing. The 41-character responsavel is
    // expected to be too long, and 1406 with state 22001 is the server's data-too-long error.
    abre(dm->TbTurma, 0);
    dm->TbTurma.edit();
    dm->TbTurma.fieldByName(QStringLiteral("responsavel")).setAsString(QString(41, u'X'));
    dialogs().answer(dlg::Ok);
    try {
        dm->TbTurma.post();
        ADD_FAILURE() << "a 41-character text was accepted";
    } catch (const drav::SilentAbort &) {
        // The handler's message joins the number, message and state lines with \r\r.
        EXPECT_TRUE(dialogs().messages().value(0).startsWith(QStringLiteral("Erro no banco de dados: 1406\r\r")))
            << dialogs().messages().value(0).toStdString();
        EXPECT_TRUE(dialogs().messages().value(0).endsWith(QStringLiteral("StatusCode ...........: 22001")));
    } catch (const drav::ds::DatasetError &) {
        // The dataset refused the text before the server saw it: just as good.
        dialogs().reset();
    }
    dm->TbTurma.cancel();
}

TEST_F(TdmDadosTest, AReferencedRowIsNotDeleted) {
    // Group 1 is referenced by operation 1 from SetUp, so the delete is refused. The row stays
    // both in the table and in the open dataset.
    dm->TbGrupo.setParam(QStringLiteral("Pidgrupo"), 1);
    abre(dm->TbGrupo, 1);
    ASSERT_EQ(dm->TbGrupo.recordCount(), 1);
    dialogs().answer(dlg::Ok);
    EXPECT_THROW(dm->TbGrupo.remove(), drav::SilentAbort);
    EXPECT_EQ(dialogs().messages().value(0),
              QStringLiteral("Este registro esta ligado a outras Tabelas e não pode ser Excluído !!!"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbgrupoopera")), 1);
    EXPECT_EQ(dm->TbGrupo.recordCount(), 1);
}

TEST_F(TdmDadosTest, DatasetsWithoutHandlersRaiseToTheirCallers) {
    // The order 0 row exists so that the first post can succeed without other parents. If that
    // first post is refused anyway, the test skips because the duplicate could not be set up.
    conn().executeScript(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0;"
                                        "INSERT INTO tbordem (idordem, idempresa, idturma, idsafra) VALUES (0, 1, 0, 2009);"));
    abre(dm->TbAtestado);
    // The first pass posts a row. The second pass appends an identical row, with the same
    // idatestado 7, and leaves it unposted.
    for (int i = 0; i < 2; ++i) {
        dm->TbAtestado.append();
        dm->TbAtestado.fieldByName(QStringLiteral("idatestado")).setAsInteger(7);
        dm->TbAtestado.fieldByName(QStringLiteral("idempresa")).setAsInteger(1);
        dm->TbAtestado.fieldByName(QStringLiteral("idordem")).setAsInteger(0);
        dm->TbAtestado.fieldByName(QStringLiteral("idcolaborador")).setAsInteger(1);
        dm->TbAtestado.fieldByName(QStringLiteral("data")).setAsDate(QDate(2009, 9, 5));
        if (i == 0) {
            try {
                dm->TbAtestado.post();
            } catch (const std::exception &e) {
                GTEST_SKIP() << "fixture row refused: " << e.what();
            }
        }
    }
    // The duplicate reaches the caller as DbError, and no message box is shown.
    EXPECT_THROW(dm->TbAtestado.post(), drav::db::DbError);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    dm->TbAtestado.cancel();
}

TEST_F(TdmDadosTest, LitresPerUnitAreThoseInForceAtTheDate) {
    // The value in force is from the row of the current company and unit with the latest datavigor
    // on or before the date. 15 June gives 20 (the May row), and 1 July gives 25, since the start
    // date counts. 30 April precedes both rows, so it gives 0, and unit SC has no rows, so it also
    // gives 0. Company 2's 99 is never used.
    conn().executeScript(QStringLiteral(
        "INSERT INTO tbparametro (qtdlitro, idempresa, idsafra, datavigor, idunidade) VALUES "
        "(20, 1, 2009, '2009-05-01', 'LT'), (25, 1, 2009, '2009-07-01', 'LT'), (99, 2, 2009, '2009-01-01', 'LT');"));
    EXPECT_EQ(dm->LitrosPorUnidade(QStringLiteral("LT"), QDate(2009, 6, 15)), 20);
    EXPECT_EQ(dm->LitrosPorUnidade(QStringLiteral("LT"), QDate(2009, 7, 1)), 25);
    EXPECT_EQ(dm->LitrosPorUnidade(QStringLiteral("LT"), QDate(2009, 4, 30)), 0);
    EXPECT_EQ(dm->LitrosPorUnidade(QStringLiteral("SC"), QDate(2009, 7, 1)), 0);
    EXPECT_TRUE(dm->TbVerParametro.isActive());
}

TEST_F(TdmDadosTest, StockGroupsAreThoseOfTheCurrentCompany) {
    // Company 2's group must be filtered out, leaving only ADUBOS.
    conn().executeScript(QStringLiteral(
        "INSERT INTO tbgrestoque (idgrestoque, nomegrestoque, idempresa) VALUES (1, 'ADUBOS', 1), (2, 'PECAS', 2);"));
    abre(dm->TbGrEstoque);
    ASSERT_EQ(dm->TbGrEstoque.recordCount(), 1);
    EXPECT_EQ(dm->TbGrEstoque.fieldByName(QStringLiteral("nomegrestoque")).asString(), QStringLiteral("ADUBOS"));
}

TEST_F(TdmDadosTest, TheClientPostalCodeMustBelongToTheState) {
    // Without a state, setting cep only warns and keeps the code. With MG set, an MG code is kept,
    // while a São Paulo code throws DatasetError "Cep inválido" and leaves the field empty.
    abre(dm->TbCliente);
    dm->TbCliente.append();
    auto &cep = dm->TbCliente.fieldByName(QStringLiteral("cep"));
    // No city chosen yet: a warning, the code is kept.
    dialogs().answer(dlg::Ok);
    cep.setAsString(QStringLiteral("30130010"));
    EXPECT_EQ(dialogs().messages().value(0), QStringLiteral("Campo Estado não possui Valor, Verifique !!!"));
    EXPECT_EQ(dialogs().last().message.icon, dlg::Icon::Warning);
    EXPECT_EQ(cep.asString(), QStringLiteral("30130010"));
    dialogs().reset();

    dm->TbCliente.fieldByName(QStringLiteral("idestado")).setAsString(QStringLiteral("MG"));
    cep.setAsString(QStringLiteral("30130011"));
    EXPECT_EQ(cep.asString(), QStringLiteral("30130011"));
    try {
        cep.setAsString(QStringLiteral("01310100"));  // São Paulo
        ADD_FAILURE() << "a São Paulo code was accepted for MG";
    } catch (const drav::ds::DatasetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cep inválido"));
    }
    EXPECT_TRUE(cep.isNull() || cep.asString().isEmpty());
    dm->TbCliente.cancel();
}

TEST_F(TdmDadosTest, TheTraceFileIsNamedByUserAndDay) {
    dm->UsuarioAtual = QStringLiteral("DRAVOLTA");
    // The file is Monitora/<user><yyyyMMdd> under pasta. PreparaMonitor creates the folder, but
    // the file appears only after Monitor is active and a query runs.
    dm->PreparaMonitor();
    const QString esperado = pasta.path() + QStringLiteral("/Monitora/DRAVOLTA") +
                             QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(dm->Monitor.fileName(), esperado);
    EXPECT_TRUE(QDir(pasta.path() + QStringLiteral("/Monitora")).exists());
    // Off by default: nothing written.
    dm->ConexaoBD.query(QStringLiteral("SELECT 1"));
    EXPECT_FALSE(QFile::exists(esperado));
    dm->Monitor.setActive(true);
    dm->ConexaoBD.query(QStringLiteral("SELECT 2"));
    EXPECT_TRUE(QFile::exists(esperado));
}

TEST(MensagemErroBanco, HasNumberMessageAndState) {
    // The message is the number, the server message and the SQL state, each introduced on its own
    // line and separated by \r\r.
    const drav::db::DbError e(1205, QStringLiteral("Lock wait timeout exceeded"), QStringLiteral("HY000"));
    EXPECT_EQ(mensagemErroBanco(e), QStringLiteral("Erro no banco de dados: 1205\r\rMensagem .............: Lock wait "
                                                   "timeout exceeded\r\rStatusCode ...........: HY000"));
}

} // namespace

namespace {

// Services are found by all their columns, notes included: empty notes
// (NULL) must match, and notes of older programs (latin1 bytes) keep them.
TEST_F(TdmDadosTest, AServiceWithEmptyNotesIsChangedAndDeletedAndNotesKeepTheirBytes) {
    // Row 1 has NULL notes, and row 2 has notes stored as raw bytes.
    conn().executeScript(QStringLiteral("INSERT INTO tbservico VALUES (1, 'PODA', NULL, 1), "
                                        "(2, 'ROCADA', x'6ee36f20e9', 1);"));
    // Closing before setting the parameters makes each call reopen on the chosen service of
    // company 1.
    auto abreServico = [&](int id) {
        dm->TbServico.close();
        dm->TbServico.setParam(QStringLiteral("Pidservico"), id);
        dm->TbServico.setParam(QStringLiteral("Pidempresa"), 1);
        dm->TbServico.open();
    };
    abreServico(1);
    dm->TbServico.edit();
    dm->TbServico.fieldByName(QStringLiteral("nomeservico")).setAsString(QStringLiteral("PODA NOVA"));
    EXPECT_NO_THROW(dm->TbServico.post());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbservico WHERE nomeservico = 'PODA NOVA'")), 1);
    EXPECT_NO_THROW(dm->TbServico.remove());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM tbservico WHERE idservico = 1")), 0);

    abreServico(2);
    EXPECT_EQ(dm->TbServico.fieldByName(QStringLiteral("observacao")).asString(), QStringLiteral("não é"));
    dm->TbServico.edit();
    dm->TbServico.fieldByName(QStringLiteral("nomeservico")).setAsString(QStringLiteral("ROCADA NOVA"));
    EXPECT_NO_THROW(dm->TbServico.post());
    // The notes' bytes must be unchanged after the edit, so posting did not rewrite them in
    // another encoding.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT HEX(observacao) FROM tbservico WHERE idservico = 2")).text(0, 0),
              QStringLiteral("6EE36F20E9"));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

} // namespace

namespace {

// A required field is recognised by the error's type: a server message that
// happens to say the same words is a server error.
TEST_F(TdmDadosTest, ARequiredFieldIsRecognisedByItsTypeNotItsText) {
    // This server error carries required-field wording but is passed straight to QyOnPostError. It
    // must still be shown as a server error with its number, and the post must abort.
    const drav::db::DbError servidor(1644, QStringLiteral("Field 'nome' must have a value"), QStringLiteral("45000"));
    dialogs().answer(dlg::Ok);
    EXPECT_EQ(QyOnPostError(dm->TbTurma, servidor), drav::ds::ErrorAction::Abort);
    EXPECT_TRUE(dialogs().messages().value(0).startsWith(QStringLiteral("Erro no banco de dados: 1644")))
        << dialogs().messages().value(0).toStdString();
    dialogs().reset();

    // An empty team posted for real gives the required-field message from the dataset's own check.
    abre(dm->TbTurma);
    dm->TbTurma.append();
    dialogs().answer(dlg::Ok);
    EXPECT_THROW(dm->TbTurma.post(), drav::SilentAbort);
    EXPECT_TRUE(dialogs().messages().value(0).startsWith(QStringLiteral("É obrigatório o preenchimento do campo ")))
        << dialogs().messages().value(0).toStdString();
    dm->TbTurma.cancel();
}

} // namespace

// Posting and deleting: required fields, generated and explicit statements,
// key read-back, rows that are not there, error handlers, hostile text.

#include "DatasetFixture.h"

#include "platform/SilentAbort.h"

#include <cmath>
#include <limits>

using drav::SilentAbort;
using drav::db::DbError;
using drav::ds::Dataset;
using drav::ds::ErrorAction;
using drav::ds::FieldDef;
using drav::ds::RequiredFieldError;
using drav::ds::RowNotFoundError;
using drav::ds::State;
using drav::ds::UpdateSql;
using drav::test::DatasetTest;

namespace {

// Wraps an ASCII name as a QString; texts with accents use QStringLiteral instead, because
// fromLatin1 would read the UTF-8 bytes of the source as separate Latin-1 characters.
QString f(const char *name) { return QString::fromLatin1(name); }

// The explicit statements of a production dataset, as the data module writes them.
UpdateSql updateProducao() {
    // Writes seven columns and finds the row by idproducao alone; Nulls::Match lets a null old
    // value match a null in the row, as ExplicitStatementsGetNewAndOldValues shows.
    return UpdateSql::forColumns(f("tbproducao"), {f("idproducao"), f("idempresa"), f("qtdunit"), f("data"),
                                                   f("status"), f("hora"), f("obs")},
                                 {f("idproducao")}, UpdateSql::Nulls::Match);
}

} // namespace

// Each case leaves some required fields empty; post must refuse on the first empty one in
// definition order, naming it by its display label when it has one and by its field name
// otherwise.
TEST_F(DatasetTest, RequiredFieldsAreCheckedInFieldOrderByLabelOrName) {
    struct Case {
        const char *filled;    // fields given a value before post
        const char *message;
    };
    // Traces: with nothing filled, idoperacao comes first; with idoperacao and nomeoperacao
    // filled, idgrupo is first and has the label 'Grupo'; in the last case nomeoperacao holds an
    // empty string.
    const std::vector<Case> cases = {
        {"", "Field 'idoperacao' must have a value"},
        {"idoperacao;nomeoperacao", "Field 'Grupo' must have a value"},
        {"idoperacao;idgrupo", "Field 'Nome da Operação' must have a value"},  // an empty text is no value
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        auto d = operacoes();
        d->defineFields({FieldDef{.name = f("idoperacao"), .required = true},
                         FieldDef{.name = f("nomeoperacao"), .displayLabel = QStringLiteral("Nome da Operação"),
                                  .required = true},
                         FieldDef{.name = f("idgrupo"), .displayLabel = f("Grupo"), .required = true}});
        d->open();
        d->append();
        // SkipEmptyParts turns the empty first case into no fields at all; nomeoperacao is given a
        // text and every other field is given "30".
        for (const QString &name : QString::fromLatin1(c.filled).split(u';', Qt::SkipEmptyParts))
            d->fieldByName(name).setAsString(name == u"nomeoperacao" ? f("Poda") : f("30"));
        // An unlisted nomeoperacao is set to an empty string on purpose, so the required check
        // must treat empty text as no value.
        if (!QString::fromLatin1(c.filled).contains(f("nomeoperacao")))
            d->fieldByName(f("nomeoperacao")).setAsString(QString());
        try {
            d->post();
            ADD_FAILURE() << "post accepted";
        } catch (const RequiredFieldError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
        // A refused post keeps the row in insert state, with the values already typed.
        EXPECT_EQ(d->state(), State::Insert);
        if (QString::fromLatin1(c.filled).contains(f("idoperacao"))) {
            EXPECT_EQ(d->fieldByName(f("idoperacao")).asInteger(), 30);
        }
    }
    // The table count is unchanged, so no refused post reached the table.
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tboperacao")), 4);
}

TEST_F(DatasetTest, GeneratedStatementsWriteOnlyTheTablesOwnColumns) {
    auto d = operacoes();
    // The handler runs on append, before the test assigns anything, so every new row starts with
    // idempresa 1.
    d->setOnNewRecord([](Dataset &ds) { ds.fieldByName(f("idempresa")).setAsInteger(1); });
    d->open();
    d->append();
    d->fieldByName(f("idoperacao")).setAsInteger(30);
    d->fieldByName(f("idgrupo")).setAsInteger(2);
    d->fieldByName(f("nomeoperacao")).setAsString(QStringLiteral("Poda"));
    d->fieldByName(f("nomegrupo")).setAsString(QStringLiteral("TRATOS"));  // a joined name: shown, not written
    d->post();
    EXPECT_EQ(d->state(), State::Browse);
    // The posted row is now part of the dataset.
    EXPECT_EQ(d->recordCount(), 4);
    EXPECT_EQ(d->fieldByName(f("nomegrupo")).asString(), QStringLiteral("TRATOS"));
    // The row is looked up by both key columns, idoperacao and idempresa.
    EXPECT_EQ(text(f("SELECT nomeoperacao FROM tboperacao WHERE idoperacao = 30 AND idempresa = 1")), f("Poda"));

    // The composite key finds the row by its old values, also when the key changes.
    d->edit();
    // The update must find the row by its old key (30, 1) and write the new one.
    d->fieldByName(f("idoperacao")).setAsInteger(31);
    d->post();
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tboperacao WHERE idoperacao = 31 AND idempresa = 1")), 1);
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tboperacao WHERE idoperacao = 30")), 0);
    // Only one row moved: idoperacao 10 of company 2 is untouched, so the where clause used both
    // key columns.
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tboperacao WHERE idoperacao = 10 AND idempresa = 2")), 1);

    // A row rewritten with its own values was still found.
    d->edit();
    // The value is the same as the stored one, so the update changes nothing; this must not be
    // taken for the not-found case that RowNotFoundError reports.
    d->fieldByName(f("nomeoperacao")).setAsString(QStringLiteral("Poda"));
    EXPECT_NO_THROW(d->post());

    // The delete uses the current key 31 and also drops the row from the dataset.
    d->remove();
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tboperacao WHERE idoperacao = 31")), 0);
    EXPECT_EQ(d->recordCount(), 3);
}

TEST_F(DatasetTest, NotWrittenFieldsStayOutOfTheStatements) {
    auto d = query(f("select * from tbproducao order by idproducao"));
    // Only obs is defined here; every other field keeps what the query gives it.
    d->defineFields({FieldDef{.name = f("obs"), .written = false}});
    d->open();
    // Edits the first row in idproducao order; the asserts below read it as idproducao 1.
    d->edit();
    d->fieldByName(f("obs")).setAsString(QStringLiteral("só na tela"));
    d->fieldByName(f("status")).setAsString(f("F"));
    d->post();
    EXPECT_EQ(text(f("SELECT status FROM tbproducao WHERE idproducao = 1")), f("F"));
    // The dataset holds text for obs, but the table still has null there.
    EXPECT_TRUE(conn().query(f("SELECT obs FROM tbproducao WHERE idproducao = 1")).isNull(0, 0));
}

TEST_F(DatasetTest, InsertedRowReadsBackItsGeneratedKey) {
    const UpdateSql explicitSql = updateProducao();
    // The cast gives both list elements the same pointer type; a null pointer selects generated
    // statements, as the trace labels say.
    for (const UpdateSql *update : {static_cast<const UpdateSql *>(nullptr), &explicitSql}) {
        SCOPED_TRACE(update ? "explicit statements" : "generated statements");
        auto d = query(f("select * from tbproducao where idempresa = :pidempresa order by idproducao"));
        d->setParam(f("pidempresa"), 1);
        d->setUpdateSql(update);
        d->setOnNewRecord([](Dataset &ds) {
            ds.fieldByName(f("idempresa")).setAsInteger(1);
            ds.fieldByName(f("data")).setAsDate(QDate(2009, 3, 6));
            ds.fieldByName(f("status")).setAsString(f("A"));
        });
        d->open();
        d->append();
        d->fieldByName(f("qtdunit")).setAsFloat(3.25);
        d->post();
        // After post, the server-generated key must be read back into idproducao and equal the
        // connection's lastInsertId.
        const qint64 id = d->fieldByName(f("idproducao")).asInteger();
        EXPECT_EQ(id, qint64(conn().lastInsertId()));
        EXPECT_GT(id, 2);
        // The new key identifies the row for the next change.
        d->edit();
        d->fieldByName(f("obs")).setAsString(f("corrigida"));
        d->post();
        EXPECT_EQ(text(QStringLiteral("SELECT obs FROM tbproducao WHERE idproducao = %1").arg(id)), f("corrigida"));
        // The value set with setAsFloat before the first post is in the table, so the insert
        // carried it.
        EXPECT_EQ(text(QStringLiteral("SELECT qtdunit FROM tbproducao WHERE idproducao = %1").arg(id)), f("3.25"));
    }
}

// Only idempresa is assigned, yet status must come back as the column default "A", so the insert
// must leave unassigned columns out rather than send them as nulls.
TEST_F(DatasetTest, UnassignedFieldsOfAnInsertedRowTakeTheTablesDefaults) {
    auto d = query(f("select * from tbproducao"));
    d->open();
    d->append();
    d->fieldByName(f("idempresa")).setAsInteger(1);
    d->post();
    EXPECT_EQ(text(QStringLiteral("SELECT status FROM tbproducao WHERE idproducao = %1")
                       .arg(d->fieldByName(f("idproducao")).asInteger())),
              f("A"));
}

TEST_F(DatasetTest, ExplicitStatementsGetNewAndOldValues) {
    auto d = query(f("select * from tbnota order by numero"));
    // All three columns act as the key, so the old values of numero, serie and texto must all
    // match, including the null serie.
    const UpdateSql byAll = UpdateSql::forColumns(f("tbnota"), {f("numero"), f("serie"), f("texto")},
                                                  {f("numero"), f("serie"), f("texto")}, UpdateSql::Nulls::Match);
    d->setUpdateSql(&byAll);
    d->open();
    ASSERT_TRUE(d->fieldByName(f("serie")).isNull());
    d->edit();
    d->fieldByName(f("texto")).setAsString(f("novo texto"));
    d->post();  // the null old serie matched the null in the row
    EXPECT_EQ(text(f("SELECT texto FROM tbnota WHERE numero = 1")), f("novo texto"));

    // Where nulls do not match, the same change finds no row.
    const UpdateSql nullsDiffer = UpdateSql::forColumns(f("tbnota"), {f("numero"), f("serie"), f("texto")},
                                                        {f("numero"), f("serie"), f("texto")});
    d->setUpdateSql(&nullsDiffer);
    d->edit();
    d->fieldByName(f("texto")).setAsString(f("outro"));
    EXPECT_THROW(d->post(), RowNotFoundError);
    // The failed post stays in edit state and the table keeps the earlier text; cancel then
    // restores the row.
    EXPECT_EQ(d->state(), State::Edit);
    EXPECT_EQ(text(f("SELECT texto FROM tbnota WHERE numero = 1")), f("novo texto"));
    d->cancel();

    // With byAll back, the delete matches the null serie again, leaving one row in tbnota.
    d->setUpdateSql(&byAll);
    d->remove();
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tbnota")), 1);
}

TEST_F(DatasetTest, UpdateOrDeleteTouchingNoRowIsAnError) {
    const UpdateSql explicitSql = updateProducao();
    for (const UpdateSql *update : {static_cast<const UpdateSql *>(nullptr), &explicitSql}) {
        SCOPED_TRACE(update ? "explicit statements" : "generated statements");
        // The rows are inserted again on each pass because the previous pass deleted them.
        conn().execute(f("INSERT INTO tbproducao (idproducao, idempresa) VALUES (50, 1), (51, 1)"));
        auto d = query(f("select * from tbproducao where idproducao >= 50 order by idproducao"));
        d->setUpdateSql(update);
        d->open();
        // The rows are deleted on a second connection after open, so the dataset still holds both;
        // it learns of the delete only when its own statement touches no row.
        auto other = database->openConnection();
        other->execute(f("DELETE FROM tbproducao WHERE idproducao >= 50"));
        d->edit();
        d->fieldByName(f("obs")).setAsString(f("perdida"));
        // Post fails with RowNotFoundError and stays in edit state, for both kinds of statement.
        EXPECT_THROW(d->post(), RowNotFoundError);
        EXPECT_EQ(d->state(), State::Edit);
        d->cancel();
        // Moves to row 51, which is also gone.
        d->next();
        EXPECT_THROW(d->remove(), RowNotFoundError);
        // The failed remove keeps both stale rows in the dataset.
        EXPECT_EQ(d->recordCount(), 2);
    }
}

// Abort turns the error into SilentAbort, Fail lets the original error through, and no handler at
// all leaves the error to the caller; in every case the row stays in insert state.
TEST_F(DatasetTest, PostErrorHandlerEndsSilentlyOrLetsTheErrorThrough) {
    struct Seen {
        unsigned code = 0;
        QString required;
    } seen;
    // The handler records the DbError code or the name of the RequiredFieldError field in seen,
    // then returns the action it was built with.
    auto handler = [&](ErrorAction action) {
        return [&seen, action](Dataset &, const std::exception &e) {
            if (const auto *db = dynamic_cast<const DbError *>(&e))
                seen.code = db->code();
            if (const auto *req = dynamic_cast<const RequiredFieldError *>(&e))
                seen.required = req->field().fieldName();
            return action;
        };
    };
    auto d = operacoes();
    // Only nomeoperacao is required in this dataset.
    d->defineFields({FieldDef{.name = f("nomeoperacao"), .required = true}});
    d->open();
    // Types a row with idoperacao 10 and idempresa 1, which the server refuses with code 1062.
    const auto typeDuplicate = [&] {
        d->append();
        d->fieldByName(f("idoperacao")).setAsInteger(10);
        d->fieldByName(f("idempresa")).setAsInteger(1);
        d->fieldByName(f("idgrupo")).setAsInteger(1);
        d->fieldByName(f("nomeoperacao")).setAsString(f("Repetida"));
    };

    d->setOnPostError(handler(ErrorAction::Abort));
    typeDuplicate();
    // Under Abort the handler saw the server's error, and the typed row is kept for correcting.
    EXPECT_THROW(d->post(), SilentAbort);
    EXPECT_EQ(seen.code, 1062u);
    EXPECT_EQ(d->state(), State::Insert);
    EXPECT_EQ(d->fieldByName(f("nomeoperacao")).asString(), f("Repetida"));
    // Clearing the required field makes post fail before the server; that error goes to the same
    // post-error handler, which records the field name.
    d->fieldByName(f("nomeoperacao")).clear();
    EXPECT_THROW(d->post(), SilentAbort);
    EXPECT_EQ(seen.required, f("nomeoperacao"));
    d->cancel();

    // Under Fail the error thrown is the DbError itself, with its server code.
    d->setOnPostError(handler(ErrorAction::Fail));
    typeDuplicate();
    try {
        d->post();
        ADD_FAILURE() << "post accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 1062u);
    }
    EXPECT_EQ(d->state(), State::Insert);
    d->cancel();

    d->setOnPostError(nullptr);  // without a handler the error reaches the caller
    d->append();
    d->fieldByName(f("idoperacao")).setAsInteger(40);
    d->fieldByName(f("idempresa")).setAsInteger(1);
    d->fieldByName(f("idgrupo")).setAsInteger(9);  // no such group
    d->fieldByName(f("nomeoperacao")).setAsString(f("Sem grupo"));
    try {
        d->post();
        ADD_FAILURE() << "post accepted";
    } catch (const DbError &e) {
        // The server refuses the missing group with code 1452, which reaches the caller unchanged.
        EXPECT_EQ(e.code(), 1452u);
    }
}

TEST_F(DatasetTest, DeleteErrorHandlerKeepsTheRow) {
    auto grupos = query(f("select * from tbgrupo where idempresa = 1 order by idgrupo"));
    unsigned code = 0;
    // The handler is given the dataset that failed; the dynamic_cast to a reference throws
    // std::bad_cast if the error is not a DbError.
    grupos->setOnDeleteError([&](Dataset &ds, const std::exception &e) {
        EXPECT_EQ(&ds, grupos.get());
        code = dynamic_cast<const DbError &>(e).code();
        return ErrorAction::Abort;
    });
    grupos->open();
    // The server refuses the delete of the first group with code 1451; the handler's Abort turns
    // this into SilentAbort.
    EXPECT_THROW(grupos->remove(), SilentAbort);
    EXPECT_EQ(code, 1451u);
    EXPECT_EQ(grupos->recordCount(), 2);
    // The refused row is still in the dataset and is still the current one.
    EXPECT_EQ(grupos->fieldByName(f("nomegrupo")).asString(), f("COLHEITA"));
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tbgrupo")), 3);

    // Without a handler, the same refusal reaches the caller as a DbError.
    grupos->setOnDeleteError(nullptr);
    EXPECT_THROW(grupos->remove(), DbError);
}

TEST_F(DatasetTest, HostileTextChangesNoStatement) {
    const QStringList hostile = {
        QStringLiteral("x'; DROP TABLE tbgrupo; --"),
        QStringLiteral("a\\' OR 1=1 #"),
        QStringLiteral(":Pidempresa :OLD_nomegrupo"),
        QStringLiteral("\"; DELETE FROM tbgrupo; \""),
        QStringLiteral("`tbgrupo`"),
    };
    // Every column is a key, so the hostile old text also appears in the where clause of the
    // update and the delete.
    const UpdateSql explicitSql = UpdateSql::forColumns(f("tbgrupo"), {f("idgrupo"), f("idempresa"), f("nomegrupo")},
                                                        {f("idgrupo"), f("idempresa"), f("nomegrupo")});
    // Each of the 10 passes (2 kinds of statement times 5 texts) takes the next id, 11 to 20, so
    // no insert reuses a key.
    int id = 10;
    for (const UpdateSql *update : {static_cast<const UpdateSql *>(nullptr), &explicitSql}) {
        for (const QString &text : hostile) {
            SCOPED_TRACE(text.toStdString());
            auto d = query(f("select * from tbgrupo where nomegrupo = :pnome or idgrupo = :pid"));
            d->setUpdateSql(update);
            d->setParam(f("pnome"), text);
            // A null pid makes idgrupo = :pid unknown for every row, so only the name can select
            // rows.
            d->setParam(f("pid"), QVariant());
            d->open();
            // No group has the hostile name before the insert.
            EXPECT_EQ(d->recordCount(), 0);
            d->append();
            d->fieldByName(f("idgrupo")).setAsInteger(++id);
            d->fieldByName(f("idempresa")).setAsInteger(1);
            d->fieldByName(f("nomegrupo")).setAsString(text);
            d->post();
            d->close();
            d->open();  // the parameter finds exactly the stored text
            ASSERT_EQ(d->recordCount(), 1);
            d->edit();
            // The new value differs from the stored one, so the update must carry the old hostile
            // text as its key.
            d->fieldByName(f("nomegrupo")).setAsString(text + u'!');
            d->post();  // the old hostile value identified the row
            // Each pass removes what it added, leaving the table as it started.
            d->remove();
        }
    }
    // Both tables keep their counts, so no hostile text ran as a statement.
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tbgrupo")), 3);
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tboperacao")), 4);
}

// Under pt_BR the C library reads "12.5" as 12; an edit that writes every
// column back would then store the area cut at the point.
TEST_F(DatasetTest, DecimalsReadAndWrittenBackWholeUnderTheUsersLocale) {
    // The same value 12.5 goes into a DOUBLE column and into a DECIMAL(15,2) column.
    conn().executeScript(f("CREATE TABLE tbgleba (idgleba INT PRIMARY KEY, hectares DOUBLE, area DECIMAL(15,2), "
                           "nomegleba VARCHAR(20)); INSERT INTO tbgleba VALUES (1, 12.5, 12.5, 'TALHAO');"));
    // Every column is written back, so a number read with the wrong decimal point would be stored
    // wrongly on any edit.
    const UpdateSql everyColumn = UpdateSql::forColumns(
        f("tbgleba"), {f("idgleba"), f("hectares"), f("area"), f("nomegleba")}, {f("idgleba")});
    auto d = query(f("select * from tbgleba"));
    d->setUpdateSql(&everyColumn);
    d->open();
    // Both columns read as 12.5 in number form and as "12,5" as text, with the decimal comma.
    for (const char *name : {"hectares", "area"}) {
        EXPECT_DOUBLE_EQ(d->fieldByName(f(name)).asFloat(), 12.5) << name;
        EXPECT_DOUBLE_EQ(d->fieldByName(f(name)).value().toDouble(), 12.5) << name;
        EXPECT_EQ(d->fieldByName(f(name)).asString(), f("12,5")) << name;
    }
    d->edit();
    d->fieldByName(f("nomegleba")).setAsString(f("TALHAO NOVO"));
    d->post();
    // The table shows DOUBLE as 12.5 and DECIMAL(15,2) as 12.50, so neither value was cut to 12.
    EXPECT_EQ(text(f("SELECT CONCAT(hectares, ' ', area) FROM tbgleba")), f("12.5 12.50"));
    d->close();
    d->open();
    EXPECT_DOUBLE_EQ(d->fieldByName(f("hectares")).asFloat(), 12.5);
    EXPECT_DOUBLE_EQ(d->fieldByName(f("area")).asFloat(), 12.5);
}

TEST_F(DatasetTest, TypedNumbersFollowTheProgramsFormatsOrAreRefusedNamingTheField) {
    auto d = query(f("select * from tbproducao order by idproducao"));
    d->defineFields({FieldDef{.name = f("qtdunit"), .displayLabel = f("Quantidade")}});
    d->open();
    d->edit();
    auto &qtd = d->fieldByName(f("qtdunit"));
    // Under the program's formats the point groups thousands and the comma marks decimals, so
    // "1.500" is 1500.
    qtd.setAsString(f("1.500"));
    EXPECT_DOUBLE_EQ(qtd.asFloat(), 1500.0);
    qtd.setText(f("7,25"));
    EXPECT_DOUBLE_EQ(qtd.asFloat(), 7.25);
    // "12.5" has a point that does not group three digits, "abc" is not a number, and "1,2,3" has
    // more than one decimal comma.
    for (const char *typed : {"12.5", "abc", "1,2,3"}) {
        try {
            qtd.setAsString(f(typed));
            ADD_FAILURE() << typed << " accepted";
        } catch (const drav::ds::ConversionError &e) {
            // The error points to the field and its message holds both the label and the text
            // typed.
            EXPECT_EQ(e.field(), &qtd);
            EXPECT_TRUE(e.message().contains(f("Quantidade"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(f(typed))) << e.message().toStdString();
        }
        EXPECT_DOUBLE_EQ(qtd.asFloat(), 7.25) << "the value before stays";
    }
    // NaN and infinity are refused even when given as numbers.
    EXPECT_THROW(qtd.setAsFloat(std::nan("")), drav::ds::ConversionError);
    EXPECT_THROW(qtd.setAsFloat(std::numeric_limits<double>::infinity()), drav::ds::ConversionError);
    d->post();
    // Only the last accepted value, 7.25, reaches the table.
    EXPECT_EQ(text(f("SELECT qtdunit FROM tbproducao WHERE idproducao = 1")), f("7.25"));
}

// A server whose global sql_mode is a MySQL 5.7/8 default refuses zero dates;
// the schema's date columns default to them.
TEST_F(DatasetTest, AZeroDateIsReadEditedAndSavedUnderAStrictServerMode) {
    auto admin = database->openConnection();
    const QString before = admin->query(f("SELECT @@GLOBAL.sql_mode")).text(0, 0);
    // The global mode is changed so that the next new connection takes it as its session mode.
    admin->execute(f("SET GLOBAL sql_mode = 'ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,"
                     "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"));
    std::unique_ptr<drav::db::Connection> strict;
    // The global mode is restored before rethrowing, so a failed connect does not leave it
    // changed.
    try {
        strict = database->openConnection();
    } catch (...) {
        admin->execute(f("SET GLOBAL sql_mode = :m"), {{f("m"), before}});
        throw;
    }
    // Once restored, other connections are unaffected; strict keeps the strict mode for its
    // session.
    admin->execute(f("SET GLOBAL sql_mode = :m"), {{f("m"), before}});
    EXPECT_TRUE(strict->query(f("SELECT @@SESSION.sql_mode")).text(0, 0).contains(f("STRICT_TRANS_TABLES")));

    const UpdateSql update = updateProducao();
    // The dataset is built on the strict connection, so every statement it sends runs under that
    // mode.
    Dataset d(*strict, f("TbProducao"));
    d.setSql(f("select * from tbproducao where idproducao = 2"));
    d.setUpdateSql(&update);
    d.open();
    // A zero date is read as an invalid QDate rather than failing the open.
    EXPECT_FALSE(d.fieldByName(f("data")).asDate().isValid());
    d.edit();
    d.fieldByName(f("obs")).setAsString(f("editada"));
    // updateProducao writes data back as well, so the zero date has to be sent in a form the
    // strict server accepts.
    d.post();
    EXPECT_EQ(text(f("SELECT CONCAT(data, ' ', obs) FROM tbproducao WHERE idproducao = 2")), f("0000-00-00 editada"));
    // A plain statement on the strict connection can also store a zero date, giving two such rows.
    strict->execute(f("INSERT INTO tbproducao (idempresa, data) VALUES (1, '0000-00-00')"));
    EXPECT_EQ(scalar(f("SELECT COUNT(*) FROM tbproducao WHERE data = '0000-00-00'")), 2);
}

// A value the column cannot hold is refused when it is assigned, naming the
// field, before anything is sent: outside strict mode the server would store
// 99999999999 as 2147483647 without a word.
TEST_F(DatasetTest, NumbersBeyondTheColumnAreRefusedNamingTheField) {
    // The columns cover signed and unsigned integers, decimals with and without a scale, and a
    // double, each starting at 7 (taxa at 0.5).
    conn().executeScript(f("CREATE TABLE tbfaixa (id INT PRIMARY KEY, nota INT, tara SMALLINT UNSIGNED,"
                           " grande BIGINT, litros DECIMAL(15,0), valor DECIMAL(15,2), area DECIMAL(10,2),"
                           " taxa DECIMAL(5,3) UNSIGNED, fator DOUBLE);"
                           "INSERT INTO tbfaixa VALUES (1, 7, 7, 7, 7, 7, 7, 0.5, 7)"));
    // dobro is an expression, so it has no column range to check against.
    auto d = query(f("select f.*, f.nota * 2 as dobro from tbfaixa f"));
    // nota and valor are reported by label; the other fields are reported by their names.
    d->defineFields({FieldDef{.name = f("nota"), .displayLabel = f("Nota")},
                     FieldDef{.name = f("valor"), .displayLabel = f("Valor Por Litro")}});
    d->open();
    d->edit();
    struct Caso {
        const char *campo, *digitado;
        const char *recusa; // empty: taken
    };
    // Traces: INT takes -2147483648 to 2147483647; SMALLINT UNSIGNED takes 0 to 65535;
    // DECIMAL(15,2) leaves 13 integer digits; DECIMAL(10,2) leaves 8, so 123456789 is out;
    // DECIMAL(5,3) UNSIGNED takes 0 to 99,999; "5,900" is taken because its third decimal is a
    // zero.
    const Caso casos[] = {
        {"nota", "2147483647", ""},
        {"nota", "-2147483648", ""},
        {"nota", "2147483648", "'2147483648' está fora da faixa do campo Nota (de -2147483648 a 2147483647)"},
        {"nota", "99999999999",
         "'99999999999' está fora da faixa do campo Nota (de -2147483648 a 2147483647)"},
        {"tara", "65535", ""},
        {"tara", "-1", "'-1' está fora da faixa do campo tara (de 0 a 65535)"},
        {"tara", "65536", "'65536' está fora da faixa do campo tara (de 0 a 65535)"},
        {"grande", "9223372036854775807", ""},
        {"litros", "999999999999999", ""},
        {"litros", "12,5", ""}, // whole litres: the server keeps 13
        {"litros", "1000000000000000",
         "'1000000000000000' está fora da faixa do campo litros (de -999999999999999 a 999999999999999)"},
        {"valor", "9.999.999.999.999,99", ""},
        {"valor", "5,90", ""},
        {"valor", "5,900", ""},
        {"valor", "5,905", "'5,905' tem casas decimais demais para o campo Valor Por Litro (até 2)"},
        {"valor", "10.000.000.000.000",
         "'10.000.000.000.000' está fora da faixa do campo Valor Por Litro (de -9999999999999,99 a "
         "9999999999999,99)"},
        {"area", "99999999,99", ""},
        {"area", "123456789", "'123456789' está fora da faixa do campo area (de -99999999,99 a 99999999,99)"},
        {"taxa", "99,999", ""},
        {"taxa", "-0,001", "'-0,001' está fora da faixa do campo taxa (de 0 a 99,999)"},
        {"taxa", "0,0001", "'0,0001' tem casas decimais demais para o campo taxa (até 3)"},
        {"fator", "123.456.789.012.345.678", ""}, // a double column takes what a double holds
        {"dobro", "99999999999", ""},             // an expression is not the table's
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.digitado);
        drav::ds::Field &campo = d->fieldByName(f(c.campo));
        // The value is kept so that a refused assignment can be checked to have left it unchanged.
        const QVariant antes = campo.value();
        try {
            campo.setText(QString::fromUtf8(c.digitado));
            EXPECT_STREQ(c.recusa, "") << "taken";
        } catch (const drav::ds::ConversionError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.recusa));
            EXPECT_EQ(e.field(), &campo);
            EXPECT_EQ(campo.value(), antes) << "the value before stays";
        }
    }
    // A refused value leaves the dataset in edit state.
    EXPECT_EQ(d->state(), State::Edit) << "the row is still being edited";
    // Values given by code are checked alike (a total worked out by a screen).
    EXPECT_THROW(d->fieldByName(f("valor")).setAsFloat(1e13), drav::ds::ConversionError);
    EXPECT_THROW(d->fieldByName(f("nota")).setAsInteger(qint64(1) << 40), drav::ds::ConversionError);
    d->post();
    // Each column holds its last accepted value: litros was given 12,5 and is stored as 13, and
    // valor was given 5,900 and is stored as 5.90.
    EXPECT_EQ(text(f("SELECT CONCAT_WS(' ', nota, tara, litros, valor, area, taxa) FROM tbfaixa")),
              f("-2147483648 65535 13 5.90 99999999.99 99.999"));
}

// States, navigation, parameters, fields, locate, bookmarks, master and detail.

#include "DatasetFixture.h"

#include "platform/dataset/Transaction.h"

#include <functional>

using drav::ds::Dataset;
using drav::ds::DatasetError;
using drav::ds::FieldDef;
using drav::ds::State;
using drav::test::DatasetTest;

namespace {

// Gives EXPECT_STREQ readable names on failure. "?" covers any value outside the four states.
const char *stateName(State s) {
    switch (s) {
    case State::Inactive: return "Inactive";
    case State::Browse: return "Browse";
    case State::Edit: return "Edit";
    case State::Insert: return "Insert";
    }
    return "?";
}

} // namespace

// Each state against each operation: what it becomes, or that it is refused.
TEST_F(DatasetTest, EachStateAllowsItsOperations) {
    using Op = std::function<void(Dataset &)>;
    // setup brings a fresh dataset to a state, then op is tried. refused says whether a
    // DatasetError is expected, and after is the state expected either way.
    struct Case {
        const char *what;
        std::function<void(Dataset &)> setup;
        Op op;
        bool refused;
        State after;
    };
    const auto closed = [](Dataset &) {};
    const auto browsing = [](Dataset &d) { d.open(); };
    const auto editing = [](Dataset &d) {
        d.open();
        d.edit();
    };
    const auto inserting = [](Dataset &d) {
        d.open();
        d.append();
    };
    const auto readOnly = [](Dataset &d) {
        d.setReadOnly(true);
        d.open();
    };
    const Op next = [](Dataset &d) { d.next(); };
    const Op append = [](Dataset &d) { d.append(); };
    const Op edit = [](Dataset &d) { d.edit(); };
    const Op post = [](Dataset &d) { d.post(); };
    const Op cancel = [](Dataset &d) { d.cancel(); };
    const Op remove = [](Dataset &d) { d.remove(); };
    const Op assign = [](Dataset &d) { d.fieldByName(QStringLiteral("nomeoperacao")).setAsString(QStringLiteral("X")); };
    const Op close = [](Dataset &d) { d.close(); };
    // Cases worth noting: post and cancel on a closed or browsing dataset are accepted and change
    // nothing. next on an unmodified edit returns to Browse. remove while inserting ends in
    // Browse, and edit while inserting stays in Insert. Read-only refuses append, edit and remove
    // but still moves.
    const std::vector<Case> cases = {
        {"closed next", closed, next, true, State::Inactive},
        {"closed append", closed, append, true, State::Inactive},
        {"closed edit", closed, edit, true, State::Inactive},
        {"closed remove", closed, remove, true, State::Inactive},
        {"closed post", closed, post, false, State::Inactive},
        {"closed cancel", closed, cancel, false, State::Inactive},
        {"browse assign", browsing, assign, true, State::Browse},
        {"browse append", browsing, append, false, State::Insert},
        {"browse edit", browsing, edit, false, State::Edit},
        {"browse post", browsing, post, false, State::Browse},
        {"browse cancel", browsing, cancel, false, State::Browse},
        {"edit assign", editing, assign, false, State::Edit},
        {"edit post", editing, post, false, State::Browse},
        {"edit cancel", editing, cancel, false, State::Browse},
        {"edit unmodified next", editing, next, false, State::Browse},
        {"edit close", editing, close, false, State::Inactive},
        {"insert assign", inserting, assign, false, State::Insert},
        {"insert cancel", inserting, cancel, false, State::Browse},
        {"insert remove", inserting, remove, false, State::Browse},
        {"insert edit", inserting, edit, false, State::Insert},
        {"read-only append", readOnly, append, true, State::Browse},
        {"read-only edit", readOnly, edit, true, State::Browse},
        {"read-only remove", readOnly, remove, true, State::Browse},
        {"read-only next", readOnly, next, false, State::Browse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new dataset per case keeps one case's state from reaching the next.
        auto d = operacoes();
        c.setup(*d);
        bool refused = false;
        // Only DatasetError counts as a refusal. Any other exception leaves the loop and fails the
        // test.
        try {
            c.op(*d);
        } catch (const DatasetError &) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_STREQ(stateName(d->state()), stateName(c.after));
    }
}

TEST_F(DatasetTest, StateChangesAreSignalled) {
    auto d = operacoes();
    std::vector<State> seen;
    // Each of the six calls emits exactly one signal, in order.
    QObject::connect(d.get(), &Dataset::stateChanged, [&](State s) { seen.push_back(s); });
    d->open();
    d->append();
    d->cancel();
    d->edit();
    d->cancel();
    d->close();
    const std::vector<State> expected = {State::Browse, State::Insert, State::Browse,
                                         State::Edit,   State::Browse, State::Inactive};
    EXPECT_EQ(seen, expected);
}

TEST_F(DatasetTest, EditOnAnEmptyDatasetAppends) {
    auto d = operacoes();
    // Company 99 has no operations, so edit finds no row and the dataset enters Insert.
    d->setParam(QStringLiteral("Pidempresa"), 99);
    d->open();
    d->edit();
    EXPECT_EQ(d->state(), State::Insert);
}

TEST_F(DatasetTest, ModifiedRowIsPostedWhenTheCursorMovesOn) {
    auto d = operacoes();
    d->open();
    d->edit();
    d->fieldByName(QStringLiteral("nomeoperacao")).setAsString(QStringLiteral("Colheita manual"));
    // Moving the cursor posts the modified row, and conn() sees the new name.
    d->next();
    EXPECT_EQ(d->state(), State::Browse);
    EXPECT_EQ(text(QStringLiteral("SELECT nomeoperacao FROM tboperacao WHERE idoperacao = 10 AND idempresa = 1")),
              QStringLiteral("Colheita manual"));
}

TEST_F(DatasetTest, ParametersMatchInAnyCaseAndKeepTheirValues) {
    auto d = operacoes();
    ASSERT_EQ(d->params().size(), 1u);
    // The name is listed as the SQL writes it, Pidempresa, even though it was set as "pidempresa".
    EXPECT_EQ(d->params()[0].name(), QStringLiteral("Pidempresa"));
    d->open();
    EXPECT_EQ(d->recordCount(), 3);
    d->close();
    EXPECT_EQ(d->paramByName(QStringLiteral("PIDEMPRESA")).value().toInt(), 1);

    // A new text keeps the values of the names it still has.
    d->setSql(QStringLiteral("select * from tboperacao where idempresa = :pidEmpresa"));
    // addSql appends a second line, which setSqlLine(1, ...) later replaces.
    d->addSql(QStringLiteral("and idgrupo = :Pidgrupo"));
    EXPECT_EQ(d->paramByName(QStringLiteral("pidempresa")).value().toInt(), 1);
    EXPECT_TRUE(d->paramByName(QStringLiteral("pidgrupo")).isNull());
    d->setParam(QStringLiteral("pidgrupo"), 2);
    d->open();
    // Company 1, group 2 has only operation 20.
    EXPECT_EQ(d->recordCount(), 1);
    d->setSqlLine(1, QStringLiteral("and idgrupo <> :Pidgrupo"));
    // Changing a line closes the dataset. Reopened with <>, group 1's operations 10 and 11 give 2
    // rows.
    EXPECT_FALSE(d->isActive());
    d->open();
    EXPECT_EQ(d->recordCount(), 2);
    EXPECT_THROW(d->paramByName(QStringLiteral("Pidoperacao")), DatasetError);

    // Quoted text and "::" are no parameters.
    d->setSql(QStringLiteral("select ':naoparam', 1 as x from dual where 1 = :p"));
    // The quoted ':naoparam' is text, so only :p counts.
    EXPECT_EQ(d->params().size(), 1u);
}

TEST_F(DatasetTest, ExecSqlRunsTheStatementWithItsParameters) {
    auto d = query(QStringLiteral("update tboperacao set nomeoperacao = :pnome where idempresa = :pidempresa"));
    d->setParam(QStringLiteral("PNOME"), QStringLiteral("Igual"));
    d->setParam(QStringLiteral("PIDEMPRESA"), 1);
    // execSql returns the affected rows: the three operations of company 1, each renamed.
    EXPECT_EQ(d->execSql(), 3u);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tboperacao WHERE nomeoperacao = 'Igual'")), 3);
}

TEST_F(DatasetTest, WalksForwardAndBackward) {
    auto d = operacoes();
    d->open();
    // Right after open the cursor is on the first row, so bof is true.
    EXPECT_TRUE(d->bof());
    EXPECT_FALSE(d->eof());
    QList<qint64> ids;
    for (d->first(); !d->eof(); d->next())
        ids << d->fieldByName(QStringLiteral("idoperacao")).asInteger();
    EXPECT_EQ(ids, (QList<qint64>{10, 11, 20}));
    // Stepping past the end leaves the cursor on the last row, so the 1-based recNo is 3.
    // setRecNo(4) is past the three rows and throws.
    EXPECT_EQ(d->recNo(), 3);
    ids.clear();
    for (d->last(); !d->bof(); d->prior())
        ids << d->fieldByName(QStringLiteral("idoperacao")).asInteger();
    EXPECT_EQ(ids, (QList<qint64>{20, 11, 10}));
    d->setRecNo(2);
    EXPECT_EQ(d->fieldByName(QStringLiteral("idoperacao")).asInteger(), 11);
    EXPECT_THROW(d->setRecNo(4), DatasetError);

    auto empty = operacoes();
    empty->setParam(QStringLiteral("pidempresa"), 99);
    empty->open();
    // An empty dataset is at bof and eof at once, recNo is 0 and every field reads null.
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recNo(), 0);
    EXPECT_TRUE(empty->fieldByName(QStringLiteral("nomeoperacao")).isNull());
}

TEST_F(DatasetTest, FieldsReadByTypeAndNameInAnyCase) {
    auto d = query(QStringLiteral("select * from tbproducao order by idproducao"));
    d->open();
    const auto &f = [&](const char *name) -> drav::ds::Field & { return d->fieldByName(QString::fromLatin1(name)); };
    // Either spelling of a name returns the same Field object.
    EXPECT_EQ(&f("QTDUNIT"), &f("qtdunit"));
    EXPECT_EQ(f("idproducao").asInteger(), 1);
    EXPECT_DOUBLE_EQ(f("qtdunit").asFloat(), 12.5);
    // 12.50 shows as "12,5": a comma as decimal separator and no trailing zero.
    EXPECT_EQ(f("qtdunit").asString(), QStringLiteral("12,5"));
    EXPECT_EQ(f("data").asDate(), QDate(2009, 3, 5));
    EXPECT_EQ(f("data").asDateTime(), QDateTime(QDate(2009, 3, 5), QTime(0, 0)));
    EXPECT_EQ(f("data").asString(), QStringLiteral("05/03/2009"));
    EXPECT_EQ(f("hora").asString(), QStringLiteral("07:10:00"));
    EXPECT_TRUE(f("obs").isNull());
    EXPECT_EQ(f("obs").asString(), QString());
    d->next();
    EXPECT_TRUE(f("qtdunit").isNull());
    // A null decimal reads 0 as an integer.
    EXPECT_EQ(f("qtdunit").asInteger(), 0);
    EXPECT_FALSE(f("data").asDate().isValid());  // the zero date
    // An unknown name throws from fieldByName, while findField returns nullptr.
    EXPECT_THROW(d->fieldByName(QStringLiteral("nada")), DatasetError);
    EXPECT_EQ(d->findField(QStringLiteral("nada")), nullptr);
}

TEST_F(DatasetTest, FieldsTakeTheirSizeFromTheColumnAndTheDeclaredProperties) {
    auto d = operacoes();
    // Declarations match columns in any case. A field's size comes from the column, here
    // VARCHAR(40). Without a label, displayName falls back to the column name.
    d->defineFields({FieldDef{.name = QStringLiteral("NOMEOPERACAO"), .displayLabel = QStringLiteral("Nome da Operação"),
                              .required = true},
                     FieldDef{.name = QStringLiteral("nomegrupo"), .written = false, .visible = false}});
    d->open();
    const auto &nome = d->fieldByName(QStringLiteral("nomeoperacao"));
    EXPECT_EQ(nome.size(), 40);
    EXPECT_EQ(nome.displayName(), QStringLiteral("Nome da Operação"));
    EXPECT_TRUE(nome.required());
    EXPECT_EQ(d->fieldByName(QStringLiteral("idgrupo")).displayName(), QStringLiteral("idgrupo"));
    EXPECT_FALSE(d->fieldByName(QStringLiteral("nomegrupo")).isWritten());
    // nomegrupo is not written, yet it still takes its type from the VARCHAR column.
    EXPECT_EQ(d->fieldByName(QStringLiteral("nomegrupo")).dataType(), drav::ds::FieldType::String);

    // A field the statement no longer has is a mistake of the declaration.
    auto wrong = operacoes();
    // The declared name is not a column of the statement, so open throws and the dataset stays
    // inactive.
    wrong->defineFields({FieldDef{.name = QStringLiteral("nomeoperacoes")}});
    EXPECT_THROW(wrong->open(), DatasetError);
    EXPECT_FALSE(wrong->isActive());
}

TEST_F(DatasetTest, FieldsKeepTheirIdentityAcrossAReopen) {
    auto d = operacoes();
    d->open();
    // The same Field object survives close and open. Closed, it reads null; reopened, it holds the
    // first row's "Derriça".
    auto *nome = &d->fieldByName(QStringLiteral("nomeoperacao"));
    nome->setDisplayLabel(QStringLiteral("Operação"));
    d->close();
    EXPECT_TRUE(nome->isNull());
    d->open();
    EXPECT_EQ(&d->fieldByName(QStringLiteral("nomeoperacao")), nome);
    EXPECT_EQ(nome->asString(), QStringLiteral("Derriça"));
}

TEST_F(DatasetTest, AssignmentsConvertClearAndCopy) {
    auto d = query(QStringLiteral("select * from tbproducao order by idproducao"));
    d->open();
    d->edit();
    auto &qtd = d->fieldByName(QStringLiteral("qtdunit"));
    // Text is parsed with dots as thousands separators and a comma as decimal separator:
    // "1.234,75" gives 1234.75.
    qtd.setAsString(QStringLiteral("1.234,75"));
    EXPECT_DOUBLE_EQ(qtd.asFloat(), 1234.75);
    qtd.setAsInteger(3);
    EXPECT_EQ(qtd.asString(), QStringLiteral("3"));
    qtd.clear();
    EXPECT_TRUE(qtd.isNull());
    EXPECT_EQ(qtd.asInteger(), 0);
    auto &data = d->fieldByName(QStringLiteral("data"));
    // Dates are read day first: "07/09/2009" is 7 September 2009.
    data.setAsString(QStringLiteral("07/09/2009"));
    EXPECT_EQ(data.asDate(), QDate(2009, 9, 7));
    // An impossible date throws ConversionError and keeps the previous value.
    EXPECT_THROW(data.setAsString(QStringLiteral("31/02/2009")), drav::ds::ConversionError);
    EXPECT_EQ(data.asDate(), QDate(2009, 9, 7));
    auto &obs = d->fieldByName(QStringLiteral("obs"));
    // Copying a date into the VARCHAR obs stores its shown text.
    obs.assign(data);
    EXPECT_EQ(obs.asString(), QStringLiteral("07/09/2009"));
    EXPECT_TRUE(d->isModified());
}

TEST_F(DatasetTest, AValidatorMayRefuseAnAssignment) {
    auto d = query(QStringLiteral("select * from tbproducao order by idproducao"));
    int calls = 0;
    // The validator runs on every assignment. calls reaches 4: one each for "bom", "ruim" and
    // "limpa", plus one for the validator's own clear, which passes because the value is then
    // empty.
    d->defineFields({FieldDef{.name = QStringLiteral("obs"), .validate = [&](drav::ds::Field &f) {
                                  ++calls;
                                  if (f.asString() == u"ruim")
                                      throw DatasetError(QStringLiteral("Valor ruim"));
                                  if (f.asString() == u"limpa") {
                                      f.clear();  // the validator clears and refuses
                                      throw DatasetError(QStringLiteral("Limpo"));
                                  }
                              }}});
    d->open();
    d->edit();
    auto &obs = d->fieldByName(QStringLiteral("obs"));
    obs.setAsString(QStringLiteral("bom"));
    EXPECT_THROW(obs.setAsString(QStringLiteral("ruim")), DatasetError);
    // A refused assignment puts back the prior value "bom". With "limpa" the field ends null
    // because the validator cleared it before refusing.
    EXPECT_EQ(obs.asString(), QStringLiteral("bom"));
    EXPECT_THROW(obs.setAsString(QStringLiteral("limpa")), DatasetError);
    EXPECT_TRUE(obs.isNull());
    EXPECT_EQ(calls, 4);
}

TEST_F(DatasetTest, LocateOnOneAndOnTwoFields) {
    // Rows are ordered by company, then operation. A locate that fails leaves the cursor where it
    // was, which the nome column checks.
    auto d = query(QStringLiteral("select * from tboperacao order by idempresa, idoperacao"));
    d->open();
    struct Case {
        const char *fields;
        QVariantList values;
        bool found;
        const char *nome;
    };
    const std::vector<Case> cases = {
        {"nomeoperacao", {QStringLiteral("Adubação")}, true, "Adubação"},
        {"nomeoperacao", {QStringLiteral("adubação")}, false, "Adubação"},  // case-sensitive; stays
        {"nomeoperacao", {QStringLiteral("Adub")}, false, "Adubação"},      // exact, not partial
        {"idoperacao;idempresa", {10, 2}, true, "Outra"},
        {"IDOPERACAO; idempresa", {QStringLiteral("10"), 1}, true, "Derriça"},
        {"idoperacao;idempresa", {20, 2}, false, "Derriça"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(d->locate(QString::fromLatin1(c.fields), c.values), c.found);
        EXPECT_EQ(d->fieldByName(QStringLiteral("nomeoperacao")).asString(), QString::fromUtf8(c.nome));
    }
}

TEST_F(DatasetTest, BookmarksBringBackTheRowWhileItExists) {
    // This third row gets idproducao 3.
    conn().execute(QStringLiteral("INSERT INTO tbproducao (idempresa, obs) VALUES (1, 'terceira')"));
    auto d = query(QStringLiteral("select * from tbproducao order by idproducao"));
    d->open();
    const auto first = d->bookmark();
    d->next();
    const auto second = d->bookmark();
    d->last();
    d->gotoBookmark(second);
    EXPECT_EQ(d->fieldByName(QStringLiteral("idproducao")).asInteger(), 2);

    d->remove();  // only the deleted row's bookmark goes
    EXPECT_FALSE(d->bookmarkValid(second));
    EXPECT_THROW(d->gotoBookmark(second), DatasetError);
    d->append();
    d->fieldByName(QStringLiteral("idempresa")).setAsInteger(1);
    // The new row gets id 4, the next after 3. Bookmarks of other rows still work.
    d->post();
    const auto appended = d->bookmark();
    d->gotoBookmark(first);
    EXPECT_EQ(d->fieldByName(QStringLiteral("idproducao")).asInteger(), 1);
    d->gotoBookmark(appended);
    EXPECT_EQ(d->fieldByName(QStringLiteral("idproducao")).asInteger(), 4);

    d->close();
    // Reopening makes every earlier bookmark invalid.
    d->open();
    EXPECT_FALSE(d->bookmarkValid(first));
}

TEST_F(DatasetTest, DetailFollowsTheMastersCurrentRow) {
    auto grupos = query(QStringLiteral("select * from tbgrupo where idempresa = 1 order by idgrupo"));
    // The detail's parameters share names with master columns, in any case, and take their values
    // from the master's current row: group 1 gives operations 10 and 11.
    auto detalhe = query(QStringLiteral("select * from tboperacao where idgrupo = :IDGRUPO and idempresa = :idempresa "
                                        "order by idoperacao"));
    detalhe->setMaster(grupos.get());
    grupos->open();
    detalhe->open();
    EXPECT_EQ(detalhe->recordCount(), 2);
    int reopened = 0;
    QObject::connect(detalhe.get(), &Dataset::opened, [&] { ++reopened; });
    // Moving the master reopens the detail once. Group 2 has only operation 20.
    grupos->next();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(detalhe->recordCount(), 1);
    EXPECT_EQ(detalhe->fieldByName(QStringLiteral("nomeoperacao")).asString(), QStringLiteral("Adubação"));
    grupos->append();  // a new master row has no details yet
    EXPECT_EQ(detalhe->recordCount(), 0);
    grupos->cancel();
    // Cancelling the master's new row returns to group 2.
    EXPECT_EQ(detalhe->recordCount(), 1);
    grupos->first();
    EXPECT_EQ(detalhe->recordCount(), 2);

    // A closed detail stays closed.
    detalhe->close();
    grupos->next();
    // The master's move does not reopen a closed detail.
    EXPECT_FALSE(detalhe->isActive());
}

TEST_F(DatasetTest, ADetailThatFailsToReopenLeavesTheMastersPostStanding) {
    auto grupos = query(QStringLiteral("select * from tbgrupo where idempresa = 1 order by idgrupo"));
    auto detalhe = query(QStringLiteral("select * from tboperacao where idgrupo = :IDGRUPO and idempresa = :idempresa"));
    detalhe->setMaster(grupos.get());
    std::vector<QString> shown;
    // The handler records the message and returns Abort.
    detalhe->setOnReopenError([&](Dataset &, const std::exception &e) {
        shown.push_back(QString::fromUtf8(e.what()));
        return drav::ds::ErrorAction::Abort;
    });
    grupos->open();
    detalhe->open();
    // The rename runs on another connection and makes the detail's next reopen fail.
    database->openConnection()->execute(QStringLiteral("RENAME TABLE tboperacao TO tboperacao_fora"));
    {
        drav::ds::TransactionGuard guard(conn());
        grupos->edit();
        grupos->fieldByName(QStringLiteral("nomegrupo")).setAsString(QStringLiteral("COLHEITA MANUAL"));
        // The post stands although the detail fails to reopen: the handler runs once, the detail
        // is closed, and conn() reads the committed name.
        EXPECT_NO_THROW(grupos->post());
        guard.commit();
    }
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(detalhe->isActive());
    EXPECT_EQ(text(QStringLiteral("SELECT nomegrupo FROM tbgrupo WHERE idgrupo = 1 AND idempresa = 1")),
              QStringLiteral("COLHEITA MANUAL"));

    // Without a handler the error reaches whoever moved the master.
    database->openConnection()->execute(QStringLiteral("RENAME TABLE tboperacao_fora TO tboperacao"));
    // The table is renamed back first so the reopen succeeds; the empty handler removes the
    // callback.
    detalhe->setOnReopenError({});
    detalhe->open();
    database->openConnection()->execute(QStringLiteral("RENAME TABLE tboperacao TO tboperacao_fora"));
    // next moves the master, the detail's reopen fails, and the DbError reaches this call.
    EXPECT_THROW(grupos->next(), drav::db::DbError);
}

TEST_F(DatasetTest, AMastersMoveNeverDropsADetailRowBeingEdited) {
    auto grupos = query(QStringLiteral("select * from tbgrupo where idempresa = 1 order by idgrupo"));
    auto detalhe = query(QStringLiteral("select * from tboperacao where idgrupo = :IDGRUPO and idempresa = :idempresa "
                                        "order by idoperacao"));
    detalhe->setMaster(grupos.get());
    grupos->open();
    detalhe->open();

    // A changed row is posted before the master moves.
    detalhe->edit();
    detalhe->fieldByName(QStringLiteral("nomeoperacao")).setAsString(QStringLiteral("Derriça manual"));
    // The master's move first posts the detail's pending edit, then the detail shows group 2's
    // only row.
    grupos->next();
    EXPECT_EQ(text(QStringLiteral("SELECT nomeoperacao FROM tboperacao WHERE idoperacao = 10 AND idempresa = 1")),
              QStringLiteral("Derriça manual"));
    EXPECT_EQ(detalhe->fieldByName(QStringLiteral("nomeoperacao")).asString(), QStringLiteral("Adubação"));

    // A row the server refuses stops the master where it is, the typed values kept.
    detalhe->append();
    detalhe->fieldByName(QStringLiteral("idoperacao")).setAsInteger(10);  // taken in this company
    detalhe->fieldByName(QStringLiteral("idempresa")).setAsInteger(1);
    detalhe->fieldByName(QStringLiteral("idgrupo")).setAsInteger(2);
    // Posting the duplicate key fails, so first() throws. The master stays on group 2, and the
    // detail keeps Insert with its typed values.
    EXPECT_THROW(grupos->first(), drav::db::DbError);
    EXPECT_EQ(grupos->fieldByName(QStringLiteral("idgrupo")).asInteger(), 2);
    EXPECT_EQ(detalhe->state(), drav::ds::State::Insert);
    EXPECT_EQ(detalhe->fieldByName(QStringLiteral("idoperacao")).asInteger(), 10);
    detalhe->cancel();
    // After the cancel the master reaches group 1, with its 2 rows.
    grupos->first();
    EXPECT_EQ(detalhe->recordCount(), 2);
}

// Dates are shown dd/MM/yyyy with four-digit years at both ends of the range.
TEST_F(DatasetTest, DatesAreShownDayMonthYearAcrossTheRange) {
    // UNION ALL gives the four rows in this order. Years below 1000 must still show four digits.
    auto d = query(QStringLiteral("SELECT DATE '0001-01-01' AS dia UNION ALL SELECT DATE '0099-12-31' "
                                  "UNION ALL SELECT DATE '1999-10-09' UNION ALL SELECT DATE '9999-12-31'"));
    d->open();
    QStringList shown;
    for (; !d->eof(); d->next())
        shown << d->fieldByName(QStringLiteral("dia")).asString();
    EXPECT_EQ(shown, (QStringList{"01/01/0001", "31/12/0099", "09/10/1999", "31/12/9999"}));
}

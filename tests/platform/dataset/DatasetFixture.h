/*
 * Gives the dataset tests their fixture. SetUp first runs the base DbTest setup, then sends one
 * script through conn() that creates four latin1 InnoDB tables and fills them with a few rows.
 * operacoes() and query() build Dataset objects on that same connection. scalar() and text() read
 * back what a Dataset wrote, using plain statements on conn(). The tables exist only once SetUp
 * has finished without the test being skipped.
 */
#pragma once
// Tables shaped like the program's registers: a composite key with a joined
// name (operation and group), an auto-increment row with defaults
// (production), and a table without a key whose rows are found by all their
// values.

#include "platform/dataset/Dataset.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace drav::test {

// The fixture that DatasetTest.cpp uses for every dataset test.
class DatasetTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // Rows the tests rely on: company 1 has operations 10 and 11 in group 1 and 20 in group 2;
        // company 2 has only operation 10. The tbproducao rows get ids 1 and 2; the second has a
        // null qtdunit and the zero date.
        conn().executeScript(QStringLiteral(R"(
            CREATE TABLE tbgrupo (idgrupo INT NOT NULL, idempresa INT NOT NULL, nomegrupo VARCHAR(35) NOT NULL,
                PRIMARY KEY (idgrupo, idempresa)) ENGINE=InnoDB DEFAULT CHARSET=latin1;
            CREATE TABLE tboperacao (idoperacao INT NOT NULL, idempresa INT NOT NULL, idgrupo INT NOT NULL,
                nomeoperacao VARCHAR(40), PRIMARY KEY (idoperacao, idempresa),
                CONSTRAINT fk_operacao_grupo FOREIGN KEY (idgrupo, idempresa) REFERENCES tbgrupo (idgrupo, idempresa))
                ENGINE=InnoDB DEFAULT CHARSET=latin1;
            CREATE TABLE tbproducao (idproducao INT NOT NULL AUTO_INCREMENT PRIMARY KEY, idempresa INT NOT NULL,
                qtdunit DECIMAL(15,2), data DATE NOT NULL DEFAULT '0000-00-00', status CHAR(1) NOT NULL DEFAULT 'A',
                hora VARCHAR(10), obs VARCHAR(60)) ENGINE=InnoDB DEFAULT CHARSET=latin1;
            CREATE TABLE tbnota (numero INT, serie VARCHAR(3), texto VARCHAR(20)) ENGINE=InnoDB DEFAULT CHARSET=latin1;
            INSERT INTO tbgrupo VALUES (1, 1, 'COLHEITA'), (2, 1, 'TRATOS'), (1, 2, 'OUTRA EMPRESA');
            INSERT INTO tboperacao VALUES (10, 1, 1, 'Derriça'), (11, 1, 1, 'Varrição'), (20, 1, 2, 'Adubação'),
                (10, 2, 1, 'Outra');
            INSERT INTO tbproducao (idempresa, qtdunit, data, status, hora, obs) VALUES
                (1, 12.50, '2009-03-05', 'A', '07:10:00', NULL), (1, NULL, '0000-00-00', 'F', NULL, 'sem data');
            INSERT INTO tbnota VALUES (1, NULL, 'sem série'), (2, 'A', 'com série');
        )"));
    }

    // TbOperacao of the data module: a join whose group name is not written.
    std::unique_ptr<ds::Dataset> operacoes(const char *where = "a.idempresa = :Pidempresa") {
        auto d = std::make_unique<ds::Dataset>(conn(), QStringLiteral("TbOperacao"));
        // The where text goes into %1 as given, so a caller may pass a condition with other
        // parameters. The default filters on :Pidempresa.
        d->setSql(QStringLiteral("Select a.*, b.nomegrupo from tboperacao a inner join tbgrupo b on b.idgrupo = "
                                 "a.idgrupo and b.idempresa = a.idempresa where %1 order by a.idoperacao")
                      .arg(QString::fromLatin1(where)));
        // The name is set in lower case while the SQL writes Pidempresa. With company 1 the
        // dataset yields operations 10, 11 and 20.
        d->setParam(QStringLiteral("pidempresa"), 1);
        return d;
    }

    std::unique_ptr<ds::Dataset> query(const QString &sql) {
        // The dataset is only built, not opened; the test opens it or calls execSql.
        auto d = std::make_unique<ds::Dataset>(conn(), QStringLiteral("qy"));
        d->setSql(sql);
        return d;
    }

    // scalar and text read column 0 of row 0 through conn(), outside any dataset.
    qint64 scalar(const QString &sql) { return conn().query(sql).integer(0, 0); }
    QString text(const QString &sql) { return conn().query(sql).text(0, 0); }
};

} // namespace drav::test

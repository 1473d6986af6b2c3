#pragma once
// Teams, a plot and an operation of company 1 with company 2 repeating the
// operation's id under another name: what service orders and production
// entries stand on. Warning boxes "Aviso" checked by their text.

#include "CadastroFixture.h"

#include <gtest/gtest.h>

class OrdemFixture : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        if (IsSkipped())
            return;
        insereTurmas();
        conn().executeScript(QStringLiteral(
            "INSERT INTO tbvariedade (idvariedade, descricao, idempresa) VALUES (1, 'CATUAI', 1), (1, 'X', "
            "2);"
            "INSERT INTO tbgleba (idgleba, nomegleba, idempresa, qtdplantas, dataplantio, idvariedade, "
            "qtdhectare) VALUES (1, 'CAFEZAL', 1, 10, '2001-01-01', 1, 1);"
            "INSERT INTO tbgrupoopera (idgrupo, nomegrupo, idempresa) VALUES (1, 'COLHEITA', 1), (1, 'G', 2);"
            "INSERT INTO tboperacao (idoperacao, nomeoperacao, idempresa, idgrupo) VALUES (1, 'DERRICA', 1, "
            "1),"
            " (1, 'OPERACAO DA DOIS', 2, 1);"));
    }
    static void esperaAviso(const QString &texto) {
        ASSERT_FALSE(drav::test::dialogs().shown().empty());
        EXPECT_EQ(drav::test::dialogs().last().message.text, texto);
        EXPECT_EQ(drav::test::dialogs().last().message.title, "Aviso");
    }
};

#pragma once
// "Usuários": adds the people who may log in. Each is a row of tbusuario and
// a database account of the same login and password (ContaMysql); the form
// adds only: it neither alters nor deletes.

#include "forms/TFPai.h"
#include "platform/dataset/Dataset.h"

namespace drav::ui {
class DbEdit;
}

class TFUsuarios : public TFPai {
    Q_OBJECT
public:
    explicit TFUsuarios(QWidget *parent = nullptr);

    void ActGravarExecute() override;
    void ActLocalizarExecute() override;

    // Every user but the one logged in.
    drav::ds::Dataset TbUsuarios;
    drav::ui::DbEdit *DBEdit1, *DBEdit2, *DBEdit3;
};

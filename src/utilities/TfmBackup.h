#pragma once
// "Backup do sistema": checks that the server answers, proposes a dated file
// in the folder Backup and dumps the program's database into it
// (BackupBanco does the dump).

#include "platform/db/Connection.h"
#include "platform/dialogs/Dialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TdmDados;

class TfmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfmBackup(TdmDados &dados, QWidget *parent = nullptr);
    ~TfmBackup() override;

    void FormShow();
    // "Conectar" of the hidden server group.
    void BitBtn5Click();
    // "...": the save dialog.
    void BitBtn3Click();
    // "&Backup".
    void btBackupClick();

    QGroupBox *GroupBox1; // "Selecione o Banco"
    QComboBox *CBoxBancos;
    QGroupBox *RGTipo;
    QRadioButton *RbCompleto, *RbEstrutura, *RbDados;
    QGroupBox *GroupBox2; // "Salvar Backup em"
    QLineEdit *edSalvar;
    QPushButton *BitBtn3;
    QPushButton *btBackup;
    QLabel *lbStatus;
    QPushButton *Button1; // "&Fechar"

    // "Servidor de Dados": never shown; the dialog fills it and presses
    // "Conectar" itself.
    QGroupBox *GroupBox3;
    QGroupBox *GroupBox4; // "Acesso"
    QCheckBox *ckLocal, *ckRemoto;
    QLineEdit *EdHost, *EdUsuario, *EdSenha;
    QPushButton *BitBtn5;

    drav::dlg::FileRequest SvDialog;
    drav::db::Connection Conexao;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    void montaTela();
    QWidget *montaServidor();
    void habilitaBackup(bool sim);
    // The folder Backup, made when missing; empty (the error shown) when it cannot be.
    QString pastaBackup();
    // The database, "_", a new time stamp and ".txt".
    QString nomeProposto() const;
    drav::db::ConnectParams conexaoDoBackup() const;

    TdmDados &dados_;
    bool mostrada_ = false;
};

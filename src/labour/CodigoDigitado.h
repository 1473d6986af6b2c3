#pragma once
// The code box of a register whose codes the user types: at most six
// characters, right-aligned, and left out of the Tab order (it is reached by
// a click or by the focus Incluir gives it).

#include "forms/FolhaCampos.h"
#include "platform/widgets/DbEdit.h"

inline drav::ui::DbEdit *codigoDigitado(CampoTela campo) {
    campo.direita();
    campo->setMaxTextLength(6);
    campo->setFocusPolicy(Qt::ClickFocus);
    return campo;
}

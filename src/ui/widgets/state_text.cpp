/*
 * Registers `StateText` as a component and holds no other code.
 */
#include "ui/widgets/state_text.h"

REGISTER_COMPONENT(StateText);

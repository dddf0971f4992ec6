/*
 * Registers StateText as a component; its one method is inline in the header.
 */
#include "features/shop/state_text.h"

REGISTER_COMPONENT(StateText);

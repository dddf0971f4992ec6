/*
 * Registers the help popup, whose behaviour is wholly in its header.
 */
#include "features/settings/help_tip.h"

REGISTER_COMPONENT(HelpTip);

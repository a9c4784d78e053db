#include "Components/InteractionInterface.h"

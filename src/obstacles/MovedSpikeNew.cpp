#include "obstacles/MovedSpikeNew.h"

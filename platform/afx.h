// Everything the game code may include from the platform, in one place.
#pragma once
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/cstring.h"
#include "platform/dc.h"
#include "platform/gdi_objects.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/win_types.h"
#include "platform/window.h"
#include "platform/wsprintf.h"

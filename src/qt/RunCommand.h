#pragma once

#include "forms/GeneralErrorHandler.h"

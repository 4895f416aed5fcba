#pragma once
// The common package in one include: numbered texts, the suite's exception,
// and the document-type and item-type vocabulary.

#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"

#pragma once

#include "domain/models/notification/data_notfiy.h"
#include "domain/models/paging/list_with_meta.h"

// One page of the notification list; the list asks for pages until one comes back empty.
using NotificationModel = ListWithMeta<DataNotfiy>;

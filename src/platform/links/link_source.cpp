#include "platform/links/link_source.h"

LinkSource& LinkSource::instance()
{
    static LinkSource source;
    return source;
}

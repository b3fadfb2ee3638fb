#pragma once

// The main screen, as the report screen sees it.
class ZLMainDelegate
{
public:
    virtual ~ZLMainDelegate() = default;
    // The store changed under the menus: they read it again.
    virtual void refreshMenues() = 0;
};

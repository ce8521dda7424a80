#pragma once
// Listener of the resource unpacker. Every call arrives on the main thread.

class ResourceManagerDelegate {
public:
    // A file has been unpacked; the rate runs from 0 to below 1.
    virtual void onResourcesProgress(float rate) = 0;
    virtual void onResourcesReady() = 0;
    // The user has confirmed the failure alert; the delegate may start the unpacking again.
    virtual void onResourcesFailed() = 0;

protected:
    ~ResourceManagerDelegate() = default;
};

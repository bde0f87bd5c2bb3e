#pragma once

// The SDK stand-ins and the toolkit keep process-wide state; tests that use
// them start and end from these resets so one test's ads, events or queued
// work never reach the next.
namespace Testing
{
// The SDK stand-ins, their main-thread queue and their environment.
void ResetSdks();
// The toolkit's singletons and settings, then the SDKs under it.
void ResetToolkit();
// Settings whose key file holds every key, encrypted as the build encrypts it,
// then the toolkit started on them (as on a device that is online).
void InitialiseToolkitWithAllKeys();
} // namespace Testing

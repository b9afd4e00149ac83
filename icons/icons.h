#pragma once

// Registers the button pictures (":/icons/<ButtonName>.svg") and the application
// icon (":/icons/orvex.svg"). The resources live in a static library, so the
// program and the tests call this once before the first picture is used.
void orvexInitIconResources();

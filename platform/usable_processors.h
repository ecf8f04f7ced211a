#pragma once

// How many processors this process may run on (its affinity mask), at least 1.
unsigned UsableProcessors();

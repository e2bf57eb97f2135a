// The component editors of the information components and the network enumerator.
#pragma once

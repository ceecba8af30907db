Améthyste
autre
